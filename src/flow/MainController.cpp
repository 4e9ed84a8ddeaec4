#include "flow/MainController.h"

#include "analytics/AnalyticController.h"
#include "analytics/AppsFlyerAnalysticController.h"
#include "engine/GameObject.h"

engine::Ref<MainController> MainController::_instance;

void MainController::Awake() {
    _instance = this;
    AnalyticController = gameObject().GetComponentInChildren<::AnalyticController>(true);
    AppsFlyerAnalysticController = gameObject().GetComponentInChildren<::AppsFlyerAnalysticController>(true);
}

void MainController::OnDestroy() {
    if (_instance.get() == this) _instance.reset();
}
