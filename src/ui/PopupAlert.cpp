/*
 * Sets the message before showing the popup; OK hides it directly, without firing CloseCallback.
 */
#include "ui/PopupAlert.h"

void PopupAlert::Start() {
    PopupBase::Start();
    showInterWhenClose = false;
    if (auto* ok = BtnOk.get()) ok->onClick.AddListener(*this, [this] { Hide(); });
}

void PopupAlert::Show(const std::string& msg) {
    if (auto* desc = DescText.get()) desc->text = msg;
    PopupBase::Show();
}
