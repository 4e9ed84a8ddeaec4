#include "ui/UIGameController.h"

#include "analytics/AnalyticController.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "flow/LevelSceneManager.h"
#include "flow/MainController.h"
#include "ui/PopupController.h"

void UIGameController::Awake() {
    BaseController::Awake();
    if (auto* main = MainController()) main->UIGame = this;
}

void UIGameController::Start() {
    engine::SceneManager::DontDestroyOnLoad(&gameObject());
    if (auto* main = MainController(); main && main->Popup) main->Popup->HideAll();
}

void UIGameController::ShowLobbyButtons(bool show) {
    for (const char* name : {"BtnPlay", "BtnChallenge"})
        for (int i = 0; i < transform().childCount(); ++i)
            if (auto& child = transform().GetChild(i)->gameObject(); child.name() == name) child.SetActive(show);
}

void UIGameController::SetUIOnLobby() {
    _layout = Layout::Lobby;
    ShowLobbyButtons(true);
}
void UIGameController::SetUIOnWin() { _layout = Layout::Win; }
void UIGameController::SetUIOnPlaying() {
    _layout = Layout::Playing;
    ShowLobbyButtons(false);
}
void UIGameController::SetUIComingSoon() { _layout = Layout::ComingSoon; }
void UIGameController::SetLevelTitle(int index, EMode mode) {
    LevelMode = EModeName(mode);
    LevelTitle = "LEVEL " + std::to_string(index + 1);
}
void UIGameController::TurnOffUIShuffle() {}
void UIGameController::DisableUndo() {}
void UIGameController::EnableUndo() {}
void UIGameController::UpdateItemButtons() {}

void UIGameController::OnClickPlay() {
    auto* main = MainController();
    if (!main || !main->LevelSceneManager) return;
    main->LevelSceneManager->mode = EMode::Classic;
    main->LevelSceneManager->LoadNextLevel();
    if (main->AnalyticController) main->AnalyticController->LogGameplayMode("classic");
}

void UIGameController::OnClickChallenge() {
    auto* main = MainController();
    if (!main || !main->LevelSceneManager) return;
    main->LevelSceneManager->mode = EMode::Challenge;
    main->LevelSceneManager->LoadNextLevel();
    if (main->AnalyticController) main->AnalyticController->LogGameplayMode("challenge");
}
