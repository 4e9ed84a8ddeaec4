#pragma once
// Ad orchestration: decides when and through which network an ad shows. Until the ad networks
// are in, it behaves as with ads switched off: no network reports ready, an interstitial request
// runs its callback at once, and a rewarded request shows nothing and never pays.
#include <functional>

#include "core/BaseController.h"

class AdController : public BaseController {
public:
    void InitAds() {}
    /// The ad network reported its initialisation.
    bool IsInitialized() const { return false; }
    void LoadInterstitial() {}
    void LoadRewardAds() {}
    void LoadBannerBotWhenLoadSceneGameDone() {}
    void InitTime() {}
    /// An interstitial if the rules allow; closeCallback runs when it closes, or at once.
    void ShowFullAdsWithMinDelay(std::function<void()> closeCallback);
    void ShowApplovinFullAdsIfPossible(std::function<void()> onClose);
    /// A rewarded ad; closeCallback runs only once the reward is earned.
    void ShowRewardAds(std::function<void()> closeCallback);
    /// Forgets a rewarded request that waits for an ad to load.
    void SetResetWaitShowReward() {}
    /// Reloads the missing interstitial and rewarded video after the network came back.
    void ReloadRewardAndInterAds();
};
