#pragma once
// The no-internet dialog; its OK asks the level manager to check again.
// (Stand-in until the secondary popups land: no look, the OK is the BtnOk object.)
#include "core/GameInfo.h"
#include "ui/PopupBase.h"

class PopupNoInternet : public PopupBase {
public:
    void Show() override {
        PopupBase::Show();
        GameInfo::IsPopupNoInternetShow = true;
    }
    void Hide() override {
        PopupBase::Hide();
        GameInfo::IsPopupNoInternetShow = false;
    }
    void HandleClickOk();
};
