#include "ui/PopupComplete.h"

#include "flow/LevelSceneManager.h"
#include "flow/MainController.h"
#include "ui/PopupController.h"

void PopupComplete::Show() {
    auto* main = BaseController::MainController();
    if (main && main->Popup && main->Popup->PopupComplete) main->Popup->PopupComplete->Open();
}

void PopupComplete::HandleContinue() {
    Hide();
    auto* main = MainController();
    if (!main || !main->LevelSceneManager) return;
    main->LevelSceneManager->WinLevel();
    main->LevelSceneManager->LoadNextLevel();
}
