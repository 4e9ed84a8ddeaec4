/*
 * Connects one controller to the process-wide MAX events and keeps an interstitial and a rewarded
 * video in supply. Init installs the handlers and starts the SDK; each event is wrapped as a step,
 * posted to the main thread, collected in _arrived and run by Update. Those steps carry the flow:
 * initialisation loads the first interstitial, a failed load starts a delayed retry, and a hidden
 * or failed show restores sound and the pause flag, then loads the next ad. Show calls only record
 * callbacks and flags, which later steps consume. Views and revenue go to the AdController found
 * on the parent object.
 */
#include "ads/AppLovinController.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "ads/AdController.h"
#include "analytics/AnalyticController.h"
#include "analytics/AppsFlyerAnalyticController.h"
#include "core/GameInfo.h"
#include "data/IntegrationValues.h"
#include "data/AdUnitIds.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "sdk/AdSim.h"

namespace Controllers {

using applovin::AdInfo;
using applovin::ErrorInfo;
using applovin::MaxSdk;
using applovin::MaxSdkCallbacks;

namespace {
// A configured id wins and an empty one yields the fallback. The result is a reference to one of
// the two arguments, so both must outlive its use.
const std::string& Or(const std::string& key, const std::string& fallback) { return key.empty() ? fallback : key; }
// Looked up through the scene tree at each call. The result is null when this object has no parent
// or the parent carries no AdController, so callers test it before use.
AdController* Parent(const AppLovinController& c) {
    auto* parent = c.transform().parent();
    return parent ? parent->gameObject().GetComponent<AdController>() : nullptr;
}
AnalyticController* Analytics(const AppLovinController& c) {
    auto* ads = Parent(c);
    return ads ? ads->Analytics() : nullptr;
}
// The controller whose handlers the library's static events reach (main thread only).
const AppLovinController* g_owner = nullptr;
}  // namespace

// The queue is swapped out before the loop, so a step that causes a new arrival cannot grow the
// vector being walked. Whatever arrives meanwhile waits in _arrived for the next Update, and
// arrival order is kept.
void AppLovinController::Update() {
    std::vector<std::function<void(AppLovinController&)>> steps;
    steps.swap(_arrived);
    for (auto& step : steps) step(*this);
}

// The library's events are static and shared. If another controller has run Init since, g_owner
// points to that one and its handlers must stay, so only the current owner clears them.
void AppLovinController::OnDestroy() {
    BaseController::OnDestroy();
    if (g_owner == this) {
        g_owner = nullptr;
        MaxSdkCallbacks::Clear();
    }
}

void AppLovinController::Log(const std::string& msg) { engine::Log::Info("[Max] " + msg); }

// The attempt is clamped to 0..6 before the power is taken: attempt 1 gives 2 seconds, 3 gives 8,
// and 6 gives 64, as does 20. The clamp keeps a long run of failures from growing the wait without
// end.
double AppLovinController::RetryDelay(int attempt) { return std::pow(2.0, std::min(6, std::max(0, attempt))); }

// Used by loads, readiness checks and shows alike, so all of them address the same unit. A value
// outside the three types falls out of the switch and gets the literal "unused".
std::string AppLovinController::GetAdUnitId(AdType type) const {
    switch (type) {
        case AdType::Banner: return Or(IntegrationValues::MaxKey.banner, AdUnitIds::MAX_ANDROID_BANNER);
        case AdType::Interstitial: return Or(IntegrationValues::MaxKey.interstitial, AdUnitIds::MAX_ANDROID_INTERSTITIAL);
        case AdType::RewardVideo: return Or(IntegrationValues::MaxKey.reward_video, AdUnitIds::MAX_ANDROID_REWARD);
    }
    return "unused";
}

// Takes over the static events for this controller, replacing the handlers of an earlier owner.
// The handlers hold an engine reference rather than a plain pointer, so an event that comes after
// the controller is gone finds null and is dropped.
void AppLovinController::Init() {
    engine::Ref<AppLovinController> self(this);
    g_owner = this;
    // Each handler only posts its step; the step runs in this controller's next Update.
    auto hand = [self](std::function<void(AppLovinController&)> step) {
        // _arrived is touched only inside the posted function, on the main thread, which is why it
        // needs no lock. The lambda is mutable so that the step can be moved into the queue
        // instead of copied.
        engine::Runtime::Get().Post([self, step = std::move(step)]() mutable {
            if (auto* c = self.get()) c->_arrived.push_back(std::move(step));
        });
    };
    // Set before InitializeSdk so the completion event cannot be missed. The ad handlers further
    // down may follow that call, because the first interstitial load is started by
    // HandleInitialized, which waits for a later Update.
    MaxSdkCallbacks::OnSdkInitializedEvent = [hand](const applovin::SdkConfiguration& config) {
        hand([config](AppLovinController& c) { c.HandleInitialized(config); });
    };
    MaxSdk::SetSdkKey(AdUnitIds::MAX_ANDROID_SDK_KEY);
    MaxSdk::SetUserId(IntegrationValues::Max::UserId);
    MaxSdk::SetTestDeviceAdvertisingIdentifiers(IntegrationValues::Max::TestDevices);
    MaxSdk::InitializeSdk();
    engine::Log::Info("Max Config: Banner - " + GetAdUnitId(AdType::Banner) + " Inter - " + GetAdUnitId(AdType::Interstitial) +
                      " Reward - " + GetAdUnitId(AdType::RewardVideo));

    using B = MaxSdkCallbacks::Banner;
    using I = MaxSdkCallbacks::Interstitial;
    using R = MaxSdkCallbacks::Rewarded;
    // The three adapters turn a plain function into a library handler. They take function
    // pointers, so the lambdas passed below cannot capture anything and must reach all state
    // through the controller argument. The event's data is copied into the step, because the step
    // runs after the handler has returned.
    auto ad = [hand](void (*step)(AppLovinController&, const AdInfo&)) {
        return [hand, step](const std::string&, const AdInfo& info) { hand([step, info](AppLovinController& c) { step(c, info); }); };
    };
    auto err = [hand](void (*step)(AppLovinController&, const ErrorInfo&)) {
        return [hand, step](const std::string&, const ErrorInfo& e) { hand([step, e](AppLovinController& c) { step(c, e); }); };
    };
    // The display-failed event carries both an error and the ad; only the ad is passed on to the
    // step.
    auto disp = [hand](void (*step)(AppLovinController&, const AdInfo&)) {
        return [hand, step](const std::string&, const ErrorInfo&, const AdInfo& info) {
            hand([step, info](AppLovinController& c) { step(c, info); });
        };
    };
    B::OnAdLoadedEvent = ad([](AppLovinController&, const AdInfo& i) { Log("OnBannerAdLoadedEvent: " + i.ToString()); });
    B::OnAdLoadFailedEvent = err([](AppLovinController&, const ErrorInfo& e) { Log("OnBannerAdLoadFailedEvent: " + e.ToString()); });
    B::OnAdClickedEvent = ad([](AppLovinController&, const AdInfo& i) { Log("OnBannerAdClickedEvent: " + i.ToString()); });
    B::OnAdRevenuePaidEvent = ad([](AppLovinController& c, const AdInfo& i) {
        Log("OnBannerAdRevenuePaidEvent: " + i.ToString());
        c.LogAdRevenue(i);
    });
    B::OnAdExpandedEvent = ad([](AppLovinController&, const AdInfo& i) { Log("OnBannerAdExpandedEvent: " + i.ToString()); });
    B::OnAdCollapsedEvent = ad([](AppLovinController&, const AdInfo& i) { Log("OnBannerAdCollapsedEvent: " + i.ToString()); });

    // A successful load ends the run of failures, so the next failure waits 2 seconds again.
    I::OnAdLoadedEvent = ad([](AppLovinController& c, const AdInfo& i) {
        Log("OnInterstitialLoadedEvent: " + i.ToString());
        c._interRetryAttempt = 0;
        if (auto* an = Analytics(c)) an->LogAdInterLoad(true);
    });
    // The count is raised before the delay is computed: the first failure waits RetryDelay(1), 2
    // seconds, and the third waits 8. The retry goes through LoadInterstitialAd, so another
    // failure comes back here with the count kept.
    I::OnAdLoadFailedEvent = err([](AppLovinController& c, const ErrorInfo& e) {
        Log("OnInterstitialLoadFailedEvent: " + e.ToString());
        c._interRetryAttempt += 1;
        if (auto* an = Analytics(c)) an->LogAdInterLoad(false);
        c.StartCoroutine(c.RetryAfter(RetryDelay(c._interRetryAttempt), true));
    });
    // Sound is muted from here until the hidden or display-failed step turns it back on; both of
    // those have to do so, since only one of them ends a show.
    I::OnAdDisplayedEvent = ad([](AppLovinController& c, const AdInfo& i) {
        MaxSdk::SetMuted(true);
        auto* an = Analytics(c);
        if (an) an->LogAdInterShow();
        Log("OnInterstitialDisplayedEvent: " + i.ToString());
        if (auto* ads = Parent(c)) ads->CountInterView(false);
        InvokeAction(c.ShowCallback);
    });
    I::OnAdDisplayFailedEvent = disp([](AppLovinController& c, const AdInfo& i) {
        Log("OnInterstitialAdFailedToDisplayEvent: " + i.ToString());
        MaxSdk::SetMuted(false);
        GameInfo::IsPauseByShowOtherAds = false;
        // The caller's flow goes on even though nothing showed.
        auto failed = std::move(c._interFailCallback);
        // The callbacks are emptied before the saved one is invoked. A callback that starts
        // another show stores new ones in these fields, and clearing them afterwards would wipe
        // those.
        c._interFailCallback = nullptr;
        c._interCloseCallback = nullptr;
        InvokeAction(failed);
        c.LoadInterstitialAd();
        InvokeAction(c.CloseCallback);
    });
    I::OnAdHiddenEvent = ad([](AppLovinController& c, const AdInfo& i) {
        Log("OnInterstitialHiddenEvent: " + i.ToString());
        MaxSdk::SetMuted(false);
        GameInfo::IsPauseByShowOtherAds = false;
        // Taken out of the field first, for the same reason as on a failed display. The caller's
        // own callback runs before the next load is requested, and the general CloseCallback
        // listeners run last.
        auto closed = std::move(c._interCloseCallback);
        c._interCloseCallback = nullptr;
        c._interFailCallback = nullptr;
        InvokeAction(closed);
        c.LoadInterstitialAd();
        InvokeAction(c.CloseCallback);
    });
    I::OnAdClickedEvent = ad([](AppLovinController&, const AdInfo& i) { Log("OnInterstitialClickedEvent: " + i.ToString()); });
    I::OnAdRevenuePaidEvent = ad([](AppLovinController& c, const AdInfo& i) {
        Log("OnInterstitialAdRevenuePaidEvent: " + i.ToString());
        c.LogAdRevenue(i);
    });

    R::OnAdLoadedEvent = ad([](AppLovinController& c, const AdInfo& i) {
        Log("OnRewardedAdLoadedEvent: " + i.ToString());
        c._rewardRetryAttempt = 0;
    });
    R::OnAdLoadFailedEvent = err([](AppLovinController& c, const ErrorInfo& e) {
        Log("OnRewardedAdLoadFailedEvent: " + e.ToString());
        c._rewardRetryAttempt += 1;
        c.StartCoroutine(c.RetryAfter(RetryDelay(c._rewardRetryAttempt), false));
    });
    R::OnAdDisplayedEvent = ad([](AppLovinController& c, const AdInfo& i) {
        Log("OnRewardedAdDisplayedEvent: " + i.ToString());
        auto* an = Analytics(c);
        if (an) an->LogShowVideoAd();
        if (auto* ads = Parent(c)) ads->CountVideoView(true);
        MaxSdk::SetMuted(true);
        InvokeAction(c.ShowCallback);
    });
    // Lowering _rewardOnScreen here means a show that failed cannot pay out. The replacement ad is
    // requested before the CloseCallback listeners run.
    R::OnAdDisplayFailedEvent = disp([](AppLovinController& c, const AdInfo& i) {
        Log("OnRewardedAdFailedToDisplayEvent: " + i.ToString());
        c._rewardOnScreen = false;
        MaxSdk::SetMuted(false);
        GameInfo::IsPauseByShowOtherAds = false;
        c.RequestAndLoadRewardedAd();
        InvokeAction(c.CloseCallback);
    });
    R::OnAdHiddenEvent = ad([](AppLovinController& c, const AdInfo& i) {
        Log("OnRewardedAdHiddenEvent: " + i.ToString());
        // Ends the period in which a reward is accepted. Steps run in arrival order, so a reward
        // that arrived ahead of this event has been paid by now.
        c._rewardOnScreen = false;
        MaxSdk::SetMuted(false);
        GameInfo::IsPauseByShowOtherAds = false;
        c.RequestAndLoadRewardedAd();
        InvokeAction(c.CloseCallback);
    });
    // Assigned directly because its signature also carries the reward, which none of the three
    // adapters handles.
    R::OnAdReceivedRewardEvent = [hand](const std::string&, const applovin::Reward& reward, const AdInfo& info) {
        hand([reward, info](AppLovinController& c) {
            Log("OnRewardedAdReceivedRewardEvent: " + info.ToString() + " - Reward: " + reward.ToString());
            // One payout per shown ad.
            if (!c._rewardOnScreen || c._rewardPaid) return;
            // Marked before the callback runs, so a second reward event for the same show is
            // turned away by the test above. ShowRewardAds lowers the mark again for the next ad.
            c._rewardPaid = true;
            InvokeAction(c._rewardCallback);
        });
    };
    R::OnAdClickedEvent = ad([](AppLovinController&, const AdInfo& i) { Log("OnRewardedAdClickedEvent: " + i.ToString()); });
    R::OnAdRevenuePaidEvent = ad([](AppLovinController& c, const AdInfo& i) {
        Log("OnRewardedAdRevenuePaidEvent: " + i.ToString());
        c.LogAdRevenue(i);
    });
}

// Consent is passed on before the first load, so that request is already made under the player's
// answer. Only the interstitial is loaded here; a banner or rewarded video has to be requested by
// whoever uses it, for instance from an OnInitialized listener.
void AppLovinController::HandleInitialized(const applovin::SdkConfiguration& config) {
    engine::Log::Info("---> Max SDK init completed. Sdk configuration: " + config.ToString());
    _isInitialized = true;
    MaxSdk::SetHasUserConsent(consent);
    LoadInterstitialAd();
    InvokeAction(OnInitialized);
}

engine::Routine AppLovinController::RetryAfter(double seconds, bool interstitial) {
    // On the ads' clock, so a clock jump (the script's `clock`) moves it with the gaps.
    const double until = sdk::AdSim::Get().Now() + seconds;
    while (sdk::AdSim::Get().Now() < until) co_await engine::NextFrame();
    // The flag picks the format, so one coroutine serves both retry chains while their attempt
    // counts stay separate.
    if (interstitial) LoadInterstitialAd();
    else RequestAndLoadRewardedAd();
}

void AppLovinController::LoadInterstitialAd() {
    Log("--> Load new inter ad");
    MaxSdk::LoadInterstitial(GetAdUnitId(AdType::Interstitial));
}

bool AppLovinController::IsInterstitialAdLoaded() const { return MaxSdk::IsInterstitialReady(GetAdUnitId(AdType::Interstitial)); }

// When no ad is ready, neither callback is called, so a caller that must continue either way
// should test IsInterstitialAdLoaded first. Once the show is requested, the hidden step runs
// callback or the display-failed step runs onFailed, and each drops the other.
void AppLovinController::ShowInterstitialAd(std::function<void()> callback, std::function<void()> onFailed) {
    const std::string unit = GetAdUnitId(AdType::Interstitial);
    if (!MaxSdk::IsInterstitialReady(unit)) {
        Log("Interstitial ad is not ready yet");
        return;
    }
    GameInfo::IsPauseByShowOtherAds = true;
    _interCloseCallback = std::move(callback);
    _interFailCallback = std::move(onFailed);
    MaxSdk::ShowInterstitial(unit);
}

// Creates and styles the banner without showing it; ShowBanner is a separate call. No handle is
// kept: the later calls find the banner again by its unit id.
void AppLovinController::RequestBannerAd() {
    Log("Requesting Banner Ad.");
    const std::string unit = GetAdUnitId(AdType::Banner);
    MaxSdk::CreateBanner(unit, applovin::BannerPosition::BottomCenter);
    MaxSdk::SetBannerWidth(unit, 320);
    MaxSdk::SetBannerBackgroundColor(unit, 0x000000ff);
}
void AppLovinController::ShowBanner() { MaxSdk::ShowBanner(GetAdUnitId(AdType::Banner)); }
void AppLovinController::HideBanner() { MaxSdk::HideBanner(GetAdUnitId(AdType::Banner)); }
void AppLovinController::DestroyBannerAd() { MaxSdk::DestroyBanner(GetAdUnitId(AdType::Banner)); }

void AppLovinController::RequestAndLoadRewardedAd() {
    Log("--> Load new reward ad");
    MaxSdk::LoadRewardedAd(GetAdUnitId(AdType::RewardVideo));
}

bool AppLovinController::IsRewardAdsLoaded() const { return MaxSdk::IsRewardedAdReady(GetAdUnitId(AdType::RewardVideo)); }

// The callback is the payout and runs from the received-reward step, not at close. If no ad is
// ready it is neither stored nor called.
void AppLovinController::ShowRewardAds(std::function<void()> callback) {
    Log("--> Show reward ad");
    const std::string unit = GetAdUnitId(AdType::RewardVideo);
    if (!MaxSdk::IsRewardedAdReady(unit)) {
        Log("Rewarded ad is not ready yet.");
        return;
    }
    GameInfo::IsPauseByShowOtherAds = true;
    _rewardCallback = std::move(callback);
    // Both flags are set before the show call, so the reward step finds a fresh, unpaid ad.
    _rewardOnScreen = true;
    _rewardPaid = false;
    MaxSdk::ShowRewardedAd(unit);
}

// Without a parent AdController both reports are skipped. Exceptions end here because this runs
// inside Update's loop, where one escaping would lose the steps still waiting in the swapped-out
// list.
void AppLovinController::LogAdRevenue(const AdInfo& info) {
    try {
        auto* ads = Parent(*this);
        if (auto* af = ads ? ads->AppsFlyer() : nullptr)
            af->LogRevenue(appsflyer::MediationNetwork::ApplovinMax, info.NetworkName, info.AdFormat, info.Revenue, "USD");
        if (auto* an = ads ? ads->Analytics() : nullptr) {
            using namespace firebase::analytics;
            // Packs names and values into one string. A banner that paid 0.01 gives "ad_platform:
            // Max-ad_format: BANNER-currency: USD-value: 0.01", if the SDK names the format
            // BANNER.
            an->LogString("paid_ad_impression_max", fmt::format("{}: Max-{}: {}-{}: USD-{}: {}", kParameterAdPlatform,
                                                                kParameterAdFormat, info.AdFormat, kParameterCurrency,
                                                                kParameterValue, info.Revenue));
            an->LogPaidAdImpressionMax(info.AdFormat, info.Revenue);
        }
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("LogAdRevenue failed: ") + e.what());
    }
}

}  // namespace Controllers
