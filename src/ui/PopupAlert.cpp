#include "ui/PopupAlert.h"

void PopupAlert::Start() {
    PopupBase::Start();
    showInterWhenClose = false;
    if (auto* ok = BtnOk.get()) ok->onClick.AddListener(*this, [this] { Hide(); });
}

void PopupAlert::Show(const std::string& msg) {
    if (auto* desc = DescText.get()) desc->text = msg;
    // Dialogs draw in their order under the controller: the last one is on top and takes the
    // taps and keys, so the message never hides behind the dialog it answers.
    transform().SetAsLastSibling();
    PopupBase::Show();
}
