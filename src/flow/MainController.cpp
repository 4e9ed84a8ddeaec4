#include "flow/MainController.h"

engine::Ref<MainController> MainController::_instance;

void MainController::Awake() { _instance = this; }

void MainController::OnDestroy() {
    if (_instance.get() == this) _instance.reset();
}
