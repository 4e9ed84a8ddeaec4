/*
 * Turns a press on Play into a challenge level: an optional interstitial request, the mode switch,
 * the level load and an analytics entry. The popup hides at the end even when there is no main
 * controller.
 */
#include "ui/PopupChallengeMode.h"

#include "analytics/AnalyticController.h"
#include "data/ConfigGame.h"
#include "flow/LevelSceneManager.h"
#include "flow/MainController.h"
#include "ui/UIGameController.h"

void PopupChallengeMode::Start() {
    StartBase();
    if (auto* play = BtnPlay.get()) play->onClick.AddListener(*this, [this] { OnClickPlay(); });
}

void PopupChallengeMode::OnClickPlay() {
    auto* main = MainController::Instance();
    if (main) {
        if (Consts::ConfigGame::ShowInterWhenClickButton && main->UIGame) main->UIGame->ShowInterAds("ClickPopupChallenge");
        if (auto* levels = main->LevelSceneManager.get()) {
            // Set before the load, so LoadNextLevel already runs with the challenge mode.
            levels->mode = EMode::Challenge;
            levels->LoadNextLevel();
        }
        if (main->AnalyticController) main->AnalyticController->LogGameplayMode("challenge");
    }
    Hide();
}
