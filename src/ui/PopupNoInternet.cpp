/*
 * Closes the no-internet dialog when OK is pressed and has the level manager check the connection
 * again.
 */
#include "ui/PopupNoInternet.h"

#include "flow/LevelSceneManager.h"
#include "flow/GameServices.h"

void PopupNoInternet::Start() {
    StartBase();
    if (auto* ok = BtnOk.get()) ok->onClick.AddListener(*this, [this] { HandleClickOk(); });
}

void PopupNoInternet::HandleClickOk() {
    // Hide comes first because it clears IsPopupNoInternetShow, so the new check starts with the
    // dialog already marked as closed.
    Hide();
    if (auto* levels = services ? services->levels.get() : nullptr) levels->CheckInternet();
}
