/*
 * Sends the Update button to the store through the main controller, without hiding the dialog.
 */
#include "ui/PopupUpdateNewVersion.h"

#include "flow/MainController.h"

void PopupUpdateNewVersion::Start() {
    StartBase();
    if (auto* update = BtnUpdate.get())
        update->onClick.AddListener(*this, [] {
            if (auto* main = MainController::Instance()) main->OpenAppInStore();
        });
}
