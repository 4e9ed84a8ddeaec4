#pragma once
// The no-internet dialog; its OK (the main button) asks the level manager to check again.
#include "core/GameInfo.h"
#include "engine/ui/Button.h"
#include "ui/PopupBase.h"

class PopupNoInternet : public PopupBase {
public:
    engine::Ref<engine::ui::Button> BtnOk;

    void Start() override;
    void Show() override {
        PopupBase::Show();
        GameInfo::IsPopupNoInternetShow = true;
    }
    void Hide() override {
        PopupBase::Hide();
        GameInfo::IsPopupNoInternetShow = false;
    }
    void HandleClickOk();
    engine::ui::Button* MainButton() const override { return BtnOk.get(); }
};
