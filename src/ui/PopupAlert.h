#pragma once
// A short message with OK (the main button); closing it never asks for an interstitial. It
// shows above every other dialog, the one whose button asked for it included.
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/PopupBase.h"

class PopupAlert : public PopupBase {
public:
    engine::Ref<engine::ui::Text> DescText;
    engine::Ref<engine::ui::Button> BtnOk;

    void Start() override;
    using PopupBase::Show;
    void Show(const std::string& msg);
    engine::ui::Button* MainButton() const override { return BtnOk.get(); }
};
