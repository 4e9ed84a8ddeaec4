/*
 * Wires the Play button, which may ask for an interstitial, switches the level manager to the
 * challenge series, loads a level, logs the mode and hides the popup.
 */
#include "ui/PopupChallengeMode.h"

#include "analytics/AnalyticController.h"
#include "data/GameConfig.h"
#include "flow/GameServices.h"
#include "flow/LevelSceneManager.h"
#include "flow/MainController.h"
#include "ui/UIGameController.h"

void PopupChallengeMode::Start() {
    StartBase();
    if (auto* play = BtnPlay.get()) play->onClick.AddListener(*this, [this] { OnClickPlay(); });
}

void PopupChallengeMode::OnClickPlay() {
    if (services) {
        auto* main = services->main.get();
        if (services->config->ShowInterWhenClickButton && main && main->UIGame)
            main->UIGame->ShowInterAds("ClickPopupChallenge");
        if (auto* levels = services->levels.get()) {
            // The mode is switched before the load is asked for, so the load runs with the
            // challenge mode already set.
            levels->mode = EMode::Challenge;
            levels->LoadNextLevel();
        }
        if (auto* analytics = services->analytics.get()) analytics->LogGameplayMode("challenge");
    }
    // Hides even without services, so Play still closes a popup built alone.
    Hide();
}
