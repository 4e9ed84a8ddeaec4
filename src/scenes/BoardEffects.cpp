/*
 * Passes board events on to the screens and services that react to them, looking up each target
 * again at every call and dropping the event when it is absent. A win takes two calls, in order:
 * OnVictory keeps the earlier best in _earlierBest and records the new result, then
 * OnWinSequenceEnded hands that earlier best to the popup along with the move counts.
 */
#include "scenes/BoardEffects.h"

#include "ads/AdController.h"
#include "analytics/AnalyticController.h"
#include "flow/LevelSceneManager.h"
#include "board/GameController.h"
#include "data/DataManager.h"
#include "economy/Aids.h"
#include "flow/MainController.h"
#include "levels/LevelCatalogue.h"
#include "ui/PopupComplete.h"
#include "ui/PopupController.h"
#include "ui/UIGameController.h"

namespace Scenes {

namespace {
UIGameController* HudOf(MainController* main) { return main ? main->UIGame.get() : nullptr; }
}  // namespace

void BoardEffects::OnFirstLevelWanted() {
    if (auto* main = Main(); main && main->LevelSceneManager) main->LevelSceneManager->LoadNextLevel();
}

void BoardEffects::OnLobbyWanted() {
    if (auto* hud = HudOf(Main())) hud->SetUIOnLobby();
}

void BoardEffects::OnBranchSelected() {
    if (auto* main = Main(); main && main->AdController)
        main->AdController->ShowApplovinFullAdsIfPossible(nullptr);
}

void BoardEffects::OnUndoAvailable(bool available) {
    auto* hud = HudOf(Main());
    if (!hud) return;
    if (available) hud->EnableUndo();
    else hud->DisableUndo();
}

// Goes straight to the aids service, so it needs no running application controller.
void BoardEffects::OnAidUsed(Puzzle::Aid aid) {
    if (_services.aids) _services.aids->Used(aid);
}

void BoardEffects::OnAidsChanged() {
    if (auto* hud = HudOf(Main())) hud->UpdateItemButtons();
}

void BoardEffects::OnShuffleModeEnded() {
    if (auto* hud = HudOf(Main())) hud->TurnOffUIShuffle();
}

void BoardEffects::OnVictory() {
    if (auto* hud = HudOf(Main())) hud->SetUIOnWin();
    // The record is written now, not when the popup's Continue is pressed: a quit in between keeps it.
    auto* main = Main();
    // Leaving here records nothing and keeps the _earlierBest of a previous win; the HUD has
    // already switched to its win state.
    if (!main || !main->Game || !main->LevelSceneManager) return;
    const auto& progression = *main->LevelSceneManager;
    const bool challenge = progression.mode == EMode::Challenge;
    // Each mode has its own level counter, so the index is only meaningful together with the mode,
    // here and in the catalogue lookup below.
    const int index = challenge ? progression.CurrentChallengeLevel() : progression.CurrentLevel();
    auto& data = *_services.records;
    // The popup compares with the best before this win, so it is read before the win is kept.
    _earlierBest = data.BestMoves.Of(progression.mode, index);
    const auto& catalogue = *_services.catalogue;
    const auto board = challenge ? catalogue.ChallengeBoard(index) : catalogue.ClassicBoard(index);
    // A level without a board in the catalogue is still recorded, with "" as its board.
    data.RecordBestMoves(progression.mode, index, main->Game->MovesMade(), board.value_or(""));
}

void BoardEffects::OnStuckChanged(bool stuck) {
    if (auto* hud = HudOf(Main())) hud->SetStuckHint(stuck);
}

void BoardEffects::OnLevelEnd(int currentLevel) {
    if (auto* main = Main(); main && main->AnalyticController)
        main->AnalyticController->LogLevelEnd(currentLevel);
}

void BoardEffects::OnWinSequenceEnded() {
    auto* main = Main();
    if (!main || !main->Popup || !main->Popup->PopupComplete) return;
    // Without a board only the par is skipped; the popup still opens, so the player can go on.
    if (main->Game)
        main->Popup->PopupComplete->SetPar(main->Game->MovesMade(), main->Game->ShortestMoves(), _earlierBest);
    main->Popup->PopupComplete->Show();
}

}  // namespace Scenes
