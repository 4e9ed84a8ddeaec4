#pragma once
// The game's side of AdMob: the bottom banner, the interstitial, the rewarded video and the
// rewarded interstitial. The client library calls back on its own thread; each callback only
// posts its event to the main thread (engine::Runtime::Post) or queues work on the library's
// main-thread executor, and the per-frame step below handles the events on the main thread.
// Which ad shows when is AdController's.
//
// A rewarded ad pays once: only between its show and its close, with the callback captured
// when it was shown. An ad on screen is kept alive (its close still arrives) when a new load
// replaces the held object.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/BaseController.h"
#include "sdk/admob/MobileAds.h"

class AdController;

class GoogleAdMobController : public BaseController {
public:
    enum class AdType { Banner = 0, Interstitial = 1, RewardVideo = 2, RewardInterstitial = 3, OpenAd = 4 };
    static const char* AdTypeName(AdType type);

    /// The events the per-frame step handles, in its order.
    enum class Event {
        BannerOpened, InterShown, InterShowFailed, InterClosed, InterLoaded, InterLoadFailed,
        RewardOpened, RewardShowFailed, RewardClosed, RewardLoaded, RewardEarned
    };
    static constexpr int kEventCount = static_cast<int>(Event::RewardEarned) + 1;
    /// Any thread: an SDK callback's event, posted to the main thread for the next per-frame
    /// step of `self` (dropped when `self` is gone by then).
    static void HandOver(engine::Ref<GoogleAdMobController> self, Event event);

    /// Raised when an interstitial closes, before CloseCallback.
    std::vector<std::function<void()>> OnAdClosedEvent;
    /// A full-screen ad of this controller went on screen / closed or failed to show.
    std::vector<std::function<void()>> ShowCallback, CloseCallback;

    void Update() override;

    void InitAdmob();
    bool IsInitialized() const { return _isInitialized; }
    void SetConsent(bool accept) { _isAcceptConsent = accept; }
    bool consent() const { return _isAcceptConsent; }
    /// A new request; without consent it asks for non-personalised ads ("npa" = "1").
    admob::AdRequest CreateAdRequest() const;
    /// The unit of IntegrationValues::AdmobKey, else the AdUnitIds slot; "unused" for other types.
    std::string GetAdUnitId(AdType type) const;

    void RequestBannerAd();
    void ShowBanner();
    void HideBanner();
    void DestroyBannerAd();
    bool IsBannerShown() const { return _bannerView && _bannerShown; }

    void RequestAndLoadInterstitialAd();
    void LoadInterstitialAd();
    void ShowInterstitialAd();
    bool IsInterstitialAdLoaded() const;
    void DestroyInterstitialAd();

    void RequestAndLoadRewardedAd();
    /// Shows the rewarded video; `callback` runs on the main thread when its reward is earned.
    void ShowRewardAds(std::function<void()> callback, std::function<void()> skipRewardCallback = nullptr);
    bool IsRewardAdsLoaded() const;

    void RequestAndLoadRewardedInterstitialAd();
    void ShowRewardedInterstitialAd(std::function<void()> callback);
    bool IsRewardInterLoaded() const;

    /// A rewarded ad of this controller is between its show and its close.
    bool IsRewardedOnScreen() const { return _shownReward != nullptr; }

private:
    AdController* Ads() const;
    /// The paid event of one ad, logged on the main thread in double precision.
    void HandlePaid(AdType type, const std::string& unitId, const std::string& adapter, const admob::AdValue& value);
    /// The paid event's handler (any thread): the record is handed to the main thread.
    static std::function<void(const admob::AdValue&)> PaidHandler(engine::Ref<GoogleAdMobController> self, AdType type,
                                                                  std::string unitId, std::string adapter);

    // The handlers of the per-frame step, in its order.
    void Handle(Event event);
    void HandleBannerOpened();
    void HandleInterShown();
    void HandleInterShowFailed();
    void HandleInterClosed();
    void HandleInterLoaded();
    void HandleInterLoadFailed();
    void HandleRewardOpened();
    void HandleRewardShowFailed();
    void HandleRewardClosed();
    void HandleRewardLoaded();
    void HandleRewardEarned();
    void HandleRewardLoadFailed();

    /// The reward of the rewarded ad on screen: paid once, to the callback captured at show.
    struct ShownReward {
        std::function<void()> callback;
        bool paid = false;
    };
    void PayShownReward();
    void EndShownReward();

    std::shared_ptr<admob::BannerView> _bannerView;
    std::shared_ptr<admob::InterstitialAd> _interstitialAd;
    std::shared_ptr<admob::RewardedAd> _rewardedAd;
    std::shared_ptr<admob::RewardedInterstitialAd> _rewardedInterstitialAd;
    // The ad objects on screen, kept until they close.
    std::shared_ptr<admob::InterstitialAd> _interstitialOnScreen;
    std::shared_ptr<admob::RewardedAd> _rewardedOnScreen;
    std::shared_ptr<admob::RewardedInterstitialAd> _rewardedInterOnScreen;
    bool _isAcceptConsent = false;
    bool _isInitialized = false;
    bool _loadOneTimeWhenFailRewardAd = false;
    bool _loadOneTimeWhenFailRewardInter = false;
    bool _isRewardInterLoaded = false;
    bool _bannerShown = false;
    std::unique_ptr<ShownReward> _shownReward;
    /// Events handed over and not yet handled, by kind (main thread only).
    std::array<int, kEventCount> _arrived{};
};
