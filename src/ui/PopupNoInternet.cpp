#include "ui/PopupNoInternet.h"

#include "flow/LevelSceneManager.h"
#include "flow/MainController.h"

void PopupNoInternet::Start() {
    StartBase();
    if (auto* ok = BtnOk.get()) ok->onClick.AddListener(*this, [this] { HandleClickOk(); });
}

void PopupNoInternet::HandleClickOk() {
    Hide();
    if (auto* main = MainController::Instance(); main && main->LevelSceneManager) main->LevelSceneManager->CheckInternet();
}
