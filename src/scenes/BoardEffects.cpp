#include "scenes/BoardEffects.h"

#include "ads/AdController.h"
#include "analytics/AnalyticController.h"
#include "flow/LevelSceneManager.h"
#include "flow/MainController.h"
#include "ui/PopupComplete.h"
#include "ui/PopupController.h"
#include "ui/UIGameController.h"

namespace Scenes {

namespace {
UIGameController* Hud() {
    auto* main = MainController::Instance();
    return main ? main->UIGame.get() : nullptr;
}
}  // namespace

BoardEffects& BoardEffects::Instance() {
    static BoardEffects effects;
    return effects;
}

void BoardEffects::OnFirstLevelWanted() {
    if (auto* main = MainController::Instance(); main && main->LevelSceneManager) main->LevelSceneManager->LoadNextLevel();
}

void BoardEffects::OnLobbyWanted() {
    if (auto* hud = Hud()) hud->SetUIOnLobby();
}

void BoardEffects::OnBranchSelected() {
    if (auto* main = MainController::Instance(); main && main->AdController)
        main->AdController->ShowApplovinFullAdsIfPossible(nullptr);
}

void BoardEffects::OnUndoAvailable(bool available) {
    auto* hud = Hud();
    if (!hud) return;
    if (available) hud->EnableUndo();
    else hud->DisableUndo();
}

void BoardEffects::OnAidsChanged() {
    if (auto* hud = Hud()) hud->UpdateItemButtons();
}

void BoardEffects::OnShuffleModeEnded() {
    if (auto* hud = Hud()) hud->TurnOffUIShuffle();
}

void BoardEffects::OnVictory() {
    if (auto* hud = Hud()) hud->SetUIOnWin();
}

void BoardEffects::OnLevelEnd(int currentLevel) {
    if (auto* main = MainController::Instance(); main && main->AnalyticController)
        main->AnalyticController->LogLevelEnd(currentLevel);
}

void BoardEffects::OnWinSequenceEnded() {
    if (auto* main = MainController::Instance(); main && main->Popup && main->Popup->PopupComplete)
        main->Popup->PopupComplete->Show();
}

}  // namespace Scenes
