#pragma once
// Ad orchestration: decides when a full-screen ad may show.
#include <functional>

#include "flow/BaseController.h"

class AdController : public BaseController {
public:
    void ShowApplovinFullAdsIfPossible(std::function<void()> onClose);
};
