#include "ui/PopupNoInternet.h"

#include "flow/LevelSceneManager.h"
#include "flow/MainController.h"

void PopupNoInternet::HandleClickOk() {
    Hide();
    if (auto* main = MainController(); main && main->LevelSceneManager) main->LevelSceneManager->CheckInternet();
}
