#pragma once
// The application-wide controller: holds the service controllers.
#include "engine/Object.h"
#include "flow/BaseController.h"

class AnalyticController;
class AppsFlyerAnalysticController;

class MainController : public BaseController {
public:
    static engine::Ref<::MainController> _instance;

    engine::Ref<::AnalyticController> AnalyticController;
    engine::Ref<::AppsFlyerAnalysticController> AppsFlyerAnalysticController;

    /// The outside services' dependency check succeeded.
    bool IsFirebaseInitialized = false;

    void Awake() override;
    void OnDestroy() override;
};
