#pragma once
// Ad orchestration: decides when a full-screen ad may show. (Stand-in until the ad networks
// land: shows nothing; a reload request is only logged.)
#include <functional>

#include "flow/BaseController.h"

class AdController : public BaseController {
public:
    void InitAds() {}
    void ShowApplovinFullAdsIfPossible(std::function<void()> onClose);
    /// Reloads the missing interstitial and rewarded video after the network came back.
    void ReloadRewardAndInterAds();
};
