#include "flow/BaseController.h"

#include "flow/MainController.h"

::MainController* BaseController::MainController() { return MainController::_instance.get(); }
