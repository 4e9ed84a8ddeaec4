#pragma once
// Analytics events.
#include "flow/BaseController.h"

class AnalyticController : public BaseController {
public:
    void LogLevelEnd(int level);
};
