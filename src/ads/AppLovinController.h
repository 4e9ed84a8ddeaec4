#pragma once
// The game's side of AppLovin MAX: the interstitial shown on branch selection (and a banner and
// a rewarded video for actions set up in the scene). The client library raises its events on
// its own thread; every handler is posted to the main thread (engine::Runtime::Post) and runs
// in this controller's next Update, in the order the events arrived.
// Failed loads are retried after 2^min(6, n) seconds of the frame loop.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/BaseController.h"
#include "engine/core/Routine.h"
#include "sdk/max/MaxSdk.h"

class AdController;

namespace Controllers {

class AppLovinController : public BaseController {
public:
    enum class AdType { Banner = 0, Interstitial = 1, RewardVideo = 2 };

    std::vector<std::function<void()>> OnInitialized;
    std::vector<std::function<void()>> ShowCallback, CloseCallback;

    /// What the player answered to the consent question; told to the SDK at initialisation.
    bool consent = false;

    bool IsInitialized() const { return _isInitialized; }
    void Init();
    std::string GetAdUnitId(AdType type) const;

    bool IsInterstitialAdLoaded() const;
    /// `callback` runs when the interstitial is hidden; `onFailed` when it fails to display.
    void ShowInterstitialAd(std::function<void()> callback, std::function<void()> onFailed = nullptr);
    void LoadInterstitialAd();

    void RequestBannerAd();
    void ShowBanner();
    void HideBanner();
    void DestroyBannerAd();

    void RequestAndLoadRewardedAd();
    void ShowRewardAds(std::function<void()> callback);
    bool IsRewardAdsLoaded() const;

    /// Seconds of the retry wait of the n-th consecutive failure: 2, 4, ... 64.
    static double RetryDelay(int attempt);
    int interRetryAttempt() const { return _interRetryAttempt; }

    void Update() override;
    void OnDestroy() override;

private:
    static void Log(const std::string& msg);
    void HandleInitialized(const applovin::SdkConfiguration& config);
    void LogAdRevenue(const applovin::AdInfo& info);
    engine::Routine RetryAfter(double seconds, bool interstitial);

    /// Handlers whose events arrived and that have not run yet (main thread only).
    std::vector<std::function<void(AppLovinController&)>> _arrived;

    bool _isInitialized = false;
    int _interRetryAttempt = 0;
    std::function<void()> _interCloseCallback, _interFailCallback;
    int _rewardRetryAttempt = 0;
    std::function<void()> _rewardCallback;
    bool _rewardOnScreen = false;
    bool _rewardPaid = false;
};

}  // namespace Controllers
