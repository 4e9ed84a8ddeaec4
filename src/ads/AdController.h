#pragma once
// Ad orchestration: the one place that decides whether, when and through which network an ad
// shows. Interstitials follow the frequency rules (a gap after start, after every interstitial
// of either network and after every rewarded payout; a first level); the branch-selection
// interstitial (AppLovin MAX) follows the time configuration's gates; a rewarded request shows
// a loaded ad at once, or waits for a load (with the button in its loading look) and gives up
// with an alert; the banner hides under every full-screen ad and comes back 1 s after it closes.
//
// Everything runs on the main thread; gaps are measured on the engine clock's monotonic count.
// What it needs from the screens above it (the alert, the banner area, the network check, the
// start time) comes through `host`, which the scenes connect; the button that asked for a
// rewarded video comes with the request and shows its loading look itself (RewardRequester).
// The records (consent answer, level, view counts), the configuration (time gates) and the
// app-open slot it works with are given when it is built.
#include <functional>
#include <memory>
#include <string>

#include "core/BaseController.h"
#include "engine/core/Json.h"
#include "engine/core/Routine.h"

class AnalyticController;
class AppsFlyerAnalyticController;
class AppOpenAdManager;
class DataManager;
namespace Consts {
class GameConfig;
}
class GoogleAdMobController;
namespace Controllers {
class AppLovinController;
}

class AdController : public BaseController {
public:
    /// All three must outlive the controller.
    AdController(DataManager& records, const Consts::GameConfig& config, AppOpenAdManager& appOpen)
        : _records(records), _config(config), _appOpen(appOpen) {}

    /// What the controller asks of the screens above it; unset members do nothing.
    struct Host {
        std::function<bool()> CheckInternetReachable;
        std::function<void(const std::string&)> ShowAlert;
        std::function<void(float heightPx)> SetSizeBannerAd;
        /// When the application started (monotonic seconds); the first interstitial waits from it.
        std::function<double()> TimeStart;
    };
    Host host;

    static constexpr const char* kAlertText = "Ads not ready, please try again later!";
    /// A rewarded request that waits longer than this for its load is given up.
    static constexpr double kRewardWaitSeconds = 15;
    static constexpr double kNever = -1e300;

    engine::Ref<::GoogleAdMobController> GoogleAdMobController;
    engine::Ref<Controllers::AppLovinController> AppLovinController;
    std::function<void()> InterCloseCallback;
    std::function<void()> RewardCloseCallback;
    bool IsWaitLoadDoneAndShowReward = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

    /// The `ads` member of the game's dump: what is loaded per format, what is on screen, the
    /// pending rewarded request, the last interstitial time.
    engine::Json DumpState() const;

    /// Starts the networks (and, after a player's first run, the first app-open load). The main
    /// controller calls it once the consent answer is known; nothing is requested before.
    void InitAds();
    /// InitAds has run: ads may be requested.
    bool AdsStarted() const { return _adsInitialised; }
    /// The AdMob SDK reported its initialisation.
    bool IsInitialized() const;
    void LoadInterstitial();
    void LoadRewardAds();
    void LoadBannerBotWhenLoadSceneGameDone();
    void InitTime();
    /// An AdMob interstitial if the rules allow; closeCallback runs when it closes (or fails to
    /// show), else at once. True when an interstitial was put on screen.
    bool ShowFullAdsWithMinDelay(std::function<void()> closeCallback);
    void ShowApplovinFullAdsIfPossible(std::function<void()> closeCallback);
    /// A rewarded ad; closeCallback runs once, only when the reward is earned. The requester
    /// (a component that is a RewardRequester, or null) shows the waiting look meanwhile; the
    /// request is dropped quietly once its screen has gone.
    void ShowRewardAds(std::function<void()> closeCallback, engine::Component* requester = nullptr);
    void SetResetWaitShowReward();
    void ReloadRewardAndInterAds();
    void HandleLoadRewardAdsSuccess();
    void HandleLoadRewardAdsFail(int code);
    /// The AdMob interstitial that was asked to show could not.
    void HandleInterAdShowFail();

    void ShowBannerAds();
    void HideBannerAds();
    void DelayShowBannerAds();
    void SetSizeBannerAd(float heightPx);

    /// Declares the player's consent answer to every network (and again when it changes).
    void SetGDPR();

    // What the networks report through us.
    AnalyticController* Analytics() const;
    AppsFlyerAnalyticController* AppsFlyer() const;
    /// An interstitial / rewarded display with its milestones ("campaign_ad_..._view_N").
    void CountInterView(bool totalMilestone);
    void CountVideoView(bool totalMilestone);
    /// The app-open ad slot it shows from.
    AppOpenAdManager& AppOpen() const { return _appOpen; }

    // State for the dump and tests.
    double lastTimeShowAds() const { return _lastTimeShowAds; }
    double lastTimeShowVideoAds() const { return _lastTimeShowVideoAds; }
    bool isUseRewardInter() const { return _isUseRewardInter; }
    /// The player has played on enough days and sessions for the AppLovin full-screen ad.
    bool activityReached() const { return _activityReached; }
    bool bannerReturnPending() const { return _bannerPending; }
    /// The button of the last rewarded request while it lives (null for none, or another kind).
    engine::Component* rewardRequester() const { return _requester.get(); }
    double Now() const;

    /// The rewarded interstitial is chosen when a draw r in [0, 100) is below the rate.
    static bool ChooseRewardInter(int r, int rate) { return r < rate; }

private:
    DataManager& _records;
    const Consts::GameConfig& _config;
    AppOpenAdManager& _appOpen;

    void TotalMilestone();
    bool InterRulesAllow(const char* logLine);
    void HandleInterAdClose();
    void ShowRewardVideoAds(std::function<void()> closeCallback);
    void ShowRewardInterAds(std::function<void()> closeCallback);
    void HandleWhenRewardAdNotLoaded(std::function<void()> closeCallback);
    void ReShowRewardAds();
    void HandleWhenRewardAds(const std::function<void()>& callback, bool video);
    void HandleOnPaidOpenAd(const std::string& currency, std::int64_t micros, const std::string& precision);
    void GiveUpWaitingReward(const char* why, bool tellPlayer);
    /// The last request's button, while it lives and waits for its video.
    void StartWaitingLook();
    void StopWaitingLook();
    bool RequesterOnScreen() const;
    engine::Routine DelayShowBanner();
    engine::Routine WaitForDelay(double seconds);
    double TimeStart() const;

    double _lastTimeShowAds = kNever;
    double _lastTimeShowVideoAds = kNever;
    // The AppLovin full-screen ad's time rules: its start delay has run out, enough active days
    // and sessions, the level reached.
    bool _delayElapsed = false, _activityReached = false, _levelReached = false;
    engine::RoutineHandle _delayedBanner;
    bool _bannerPending = false;
    bool _isUseRewardInter = false;
    double _startTime = 0;
    double _waitStartedAt = 0;
    /// The consent last told to the networks.
    bool _declaredConsent = false;
    bool _adsInitialised = false;
    /// The HUD asked for the banner before InitAds.
    bool _bannerWanted = false;
    int _dumpId = 0;
    /// The button of the last rewarded request (its loading look follows the loads).
    engine::Ref<engine::Component> _requester;
};
