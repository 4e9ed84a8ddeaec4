#include "analytics/AnalyticController.h"

void AnalyticController::LogLevelEnd(int /*level*/) {}
