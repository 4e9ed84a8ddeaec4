/*
 * Wires the update button at Start; without services or a main controller a tap does nothing.
 */
#include "ui/PopupUpdateNewVersion.h"

#include "flow/GameServices.h"
#include "flow/MainController.h"

void PopupUpdateNewVersion::Start() {
    StartBase();
    if (auto* update = BtnUpdate.get())
        update->onClick.AddListener(*this, [this] {
            if (auto* main = services ? services->main.get() : nullptr) main->OpenAppInStore();
        });
}
