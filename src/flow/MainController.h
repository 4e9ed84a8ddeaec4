#pragma once
// The application-wide controller: holds the service controllers and the scene controllers
// that register with it.
#include "engine/Object.h"
#include "flow/BaseController.h"

namespace Puzzle {
class GameController;
}
class UIGameController;
class LevelSceneManager;
class AdController;
class AnalyticController;
class AppsFlyerAnalysticController;

class MainController : public BaseController {
public:
    static engine::Ref<::MainController> _instance;

    engine::Ref<Puzzle::GameController> Game;
    engine::Ref<::UIGameController> UIGame;
    engine::Ref<::LevelSceneManager> LevelSceneManager;
    engine::Ref<::AdController> AdController;
    engine::Ref<::AnalyticController> AnalyticController;
    engine::Ref<::AppsFlyerAnalysticController> AppsFlyerAnalysticController;

    /// The outside services' dependency check succeeded.
    bool IsFirebaseInitialized = false;

    void Awake() override;
    void OnDestroy() override;
};
