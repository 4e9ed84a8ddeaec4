/*
 * Gates ad loads and shows on the configuration switch, the consent step and the time gaps, then
 * hands the work to the AdMob, MAX and app-open objects. InitAds opens the full-screen paths by
 * raising _adsInitialised, which they test. Callbacks hooked up in Start and InitAds come back
 * here to move the banner, run the caller's callback and stamp the times that InterRulesAllow
 * measures from. A rewarded request shows a loaded ad or parks its callback in RewardCloseCallback
 * until a load result, Update or a reset ends the wait.
 */
#include "ads/AdController.h"

#include <cmath>

#include <fmt/format.h>

#include "ads/AppLovinController.h"
#include "ads/AppOpenAdManager.h"
#include "ads/GoogleAdMobController.h"
#include "ads/RewardRequester.h"
#include "analytics/AnalyticController.h"
#include "analytics/AppsFlyerAnalyticController.h"
#include "core/GameInfo.h"
#include "data/GameConfig.h"
#include "data/DataManager.h"
#include "data/IntegrationValues.h"
#include "data/AdUnitIds.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/StateDump.h"
#include "sdk/AdSim.h"
#include "sdk/admob/MobileAds.h"

using Consts::GameConfig;
using engine::Log;

namespace {
// The switches and frequencies are read from the shared configuration at every use, as the
// tests and remote configuration change them there.
}  // namespace

double AdController::Now() const { return sdk::AdSim::Get().Now(); }

// InterRulesAllow subtracts this from Now() until a first ad time is stamped, so a host that
// supplies TimeStart must use the same clock. Without one, the time Awake ran stands in.
double AdController::TimeStart() const { return host.TimeStart ? host.TimeStart() : _startTime; }

// Looked up afresh under the parent on each call. It is null without a parent or without such a
// component, so the result must be checked before use.
AnalyticController* AdController::Analytics() const {
    auto* parent = transform().parent();
    return parent ? parent->gameObject().GetComponentInChildren<AnalyticController>(true) : nullptr;
}

AppsFlyerAnalyticController* AdController::AppsFlyer() const {
    auto* parent = transform().parent();
    return parent ? parent->gameObject().GetComponentInChildren<AppsFlyerAnalyticController>(true) : nullptr;
}

// Must run before Start, which hooks its callbacks onto the two network components found here.
void AdController::Awake() {
    BaseController::Awake();
    GoogleAdMobController = gameObject().GetComponentInChildren<::GoogleAdMobController>(true);
    AppLovinController = gameObject().GetComponentInChildren<Controllers::AppLovinController>(true);
    _lastTimeShowAds = kNever;
    _lastTimeShowVideoAds = kNever;
    _startTime = Now();
    // The callback holds a Ref instead of a bare this, and answers null once the controller can no
    // longer be reached.
    engine::Ref<AdController> self(this);
    _dumpId = engine::StateDump::Add("ads", [self]() -> engine::Json {
        if (auto* c = self.get()) return c->DumpState();
        return nullptr;
    });
}

void AdController::OnDestroy() {
    BaseController::OnDestroy();
    // Takes back the provider that Awake registered under this id.
    engine::StateDump::Remove(_dumpId);
}

void AdController::Start() {
    // The first app-open load waits for InitAds: no ad is asked for before the consent answer.
    auto& open = _appOpen;
    // A first value for the slot; SetGDPR overwrites it when InitAds runs and whenever the answer
    // changes.
    open.acceptConsent = _records.UserData.IsAcceptGDPR();
    engine::Ref<AdController> self(this);
    open.ShowCallback.push_back([self] {
        if (auto* c = self.get()) c->HideBannerAds();
    });
    open.CloseCallback.push_back([self] {
        auto* c = self.get();
        if (!c) return;
        if (auto* an = c->Analytics()) an->LogAppOpenShowAd(true);
        c->DelayShowBannerAds();
    });
    // A failed show brings the banner back just as a close does; only the logged result differs.
    open.ShowFailCallback.push_back([self] {
        auto* c = self.get();
        if (!c) return;
        if (auto* an = c->Analytics()) an->LogAppOpenShowAd(false);
        c->DelayShowBannerAds();
    });
    open.PaidCallback.push_back([self](const admob::AdValue& v) {
        if (auto* c = self.get()) c->HandleOnPaidOpenAd(v.CurrencyCode, v.Value, admob::ToString(v.precision));
    });
    // Shared by AdMob and MAX. An ad that opens within a second of the last close also cancels the
    // banner return still counting down, and its own close starts a new one.
    auto hide = [self] {
        auto* c = self.get();
        if (!c) return;
        if (c->_bannerPending) c->StopCoroutine(c->_delayedBanner);
        c->_bannerPending = false;
        c->HideBannerAds();
    };
    auto delayed = [self] {
        if (auto* c = self.get()) c->DelayShowBannerAds();
    };
    if (auto* g = GoogleAdMobController.get()) {
        g->ShowCallback.push_back(hide);
        g->CloseCallback.push_back(delayed);
    }
    if (auto* m = AppLovinController.get()) {
        m->ShowCallback.push_back(hide);
        m->CloseCallback.push_back(delayed);
    }
}

void AdController::Update() {
    // Consent follows the player's answer: a changed answer is told to every network at once.
    if (_adsInitialised && _declaredConsent != _records.UserData.IsAcceptGDPR()) SetGDPR();
    // Only a request with a parked callback is timed, because _waitStartedAt is set together with
    // that callback. A wait begun at 100 is dropped by the first Update after 115.
    if (IsWaitLoadDoneAndShowReward && RewardCloseCallback) {
        if (Now() - _waitStartedAt > kRewardWaitSeconds) GiveUpWaitingReward("the load took too long", true);
        // The player left that screen: an alert would land on the next one, about a button gone.
        else if (!RequesterOnScreen()) GiveUpWaitingReward("its screen went away", false);
    }
}

// The caller's callback is dropped without running, as no reward was earned. With the flag down
// and the callback gone, a load that finishes later no longer puts an ad on screen by itself.
void AdController::GiveUpWaitingReward(const char* why, bool tellPlayer) {
    Log::Info(std::string("==> Rewarded request dropped: ") + why);
    IsWaitLoadDoneAndShowReward = false;
    RewardCloseCallback = nullptr;
    StopWaitingLook();
    if (tellPlayer && host.ShowAlert) host.ShowAlert(kAlertText);
}

// --- initialisation and consent ---

void AdController::InitAds() {
    // With ads switched off _adsInitialised stays false, which also keeps Update from declaring
    // consent.
    if (!_config.EnableAds) return;
    // Raised before the banner call at the end, which would otherwise only set _bannerWanted
    // again.
    _adsInitialised = true;
    // Consent goes out before InitAdmob, Init and the app-open load below, so the networks have
    // the answer when they start.
    SetGDPR();
    if (auto* g = GoogleAdMobController.get()) {
        g->InitAdmob();
        engine::Ref<AdController> self(this);
        // Each call adds one more handler, so InitAds should run once; with two handlers a single
        // close would run HandleInterAdClose twice.
        g->OnAdClosedEvent.push_back([self] {
            Log::Info("Ad Inter Close Callback");
            if (auto* c = self.get()) c->HandleInterAdClose();
        });
    }
    if (auto* m = AppLovinController.get()) m->Init();
    // A first impression is the game, not an ad: the first run never loads an app-open ad.
    if (!GameInfo::IsFirstRun) _appOpen.LoadAd();
    if (_bannerWanted) {
        _bannerWanted = false;
        LoadBannerBotWhenLoadSceneGameDone();
    }
}

void AdController::SetGDPR() {
    // Every network is told what the player answered; no answer yet is no consent.
    const bool accepted = _records.UserData.IsAcceptGDPR();
    // Update compares against this copy; without it a changed answer would be declared again on
    // each frame.
    _declaredConsent = accepted;
    if (auto* g = GoogleAdMobController.get()) g->SetConsent(accepted);
    if (auto* m = AppLovinController.get()) m->consent = accepted;
    _appOpen.acceptConsent = accepted;
    using namespace admob::mediation;
    SetConsentMetadata("gdpr.consent", accepted);
    AppLovinSetHasUserConsent(accepted);
    IronSourceSetConsent(accepted);
    // The flags that say GDPR applies (InMobi's "gdpr", and those of AdColony and Tapjoy below)
    // are constant; only the consent values follow the answer.
    InMobiUpdateGDPRConsent({{"gdpr_consent_available", accepted ? "true" : "false"}, {"gdpr", "1"}});
    AdColonySetGDPRRequired(true);
    AdColonySetGDPRConsentString(accepted ? "1" : "0");
    TapjoySetUserConsent(accepted ? "1" : "0");
    TapjoySubjectToGDPR(true);
    FyberSetGDPRConsent(accepted);
    VungleUpdateConsentStatus(accepted ? VungleConsent::Accepted : VungleConsent::Denied);
    // MAX hears it itself once initialised; a change after that is told now, a withdrawal too.
    if (auto* m = AppLovinController.get(); m && m->IsInitialized()) applovin::MaxSdk::SetHasUserConsent(accepted);
}

bool AdController::IsInitialized() const {
    auto* g = GoogleAdMobController.get();
    return g && g->IsInitialized();
}

void AdController::LoadInterstitial() {
    if (!_config.EnableAds || !_adsInitialised) return;
    if (auto* g = GoogleAdMobController.get()) g->RequestAndLoadInterstitialAd();
}

void AdController::LoadRewardAds() {
    if (!_config.EnableAds || !_adsInitialised) return;
    auto* g = GoogleAdMobController.get();
    if (!g) return;
    // The draw is made anew for each load. With a rate of 30, draws 0 to 29 pick the rewarded
    // interstitial and 30 to 99 the rewarded video; a rate of 0 never picks the first, and 100
    // always does.
    const int r = engine::Random::Range(0, 100);
    if (ChooseRewardInter(r, _config.RateShowRewardInter)) {
        // Kept because ShowRewardAds and ReShowRewardAds must look for the ad in the format that
        // was requested last.
        _isUseRewardInter = true;
        g->RequestAndLoadRewardedInterstitialAd();
    } else {
        _isUseRewardInter = false;
        g->RequestAndLoadRewardedAd();
    }
}

// --- banner ---

void AdController::LoadBannerBotWhenLoadSceneGameDone() {
    if (!_config.EnableAds) return;
    if (!_adsInitialised) {
        // The game scene came up before the consent answer: the banner follows InitAds.
        _bannerWanted = true;
        return;
    }
    Log::Info("Show Ads Banner Bot");
    if (auto* g = GoogleAdMobController.get()) {
        g->RequestBannerAd();
        g->ShowBanner();
    }
    if (auto* an = Analytics()) an->LogBannerShow();
}

void AdController::ShowBannerAds() {
    if (!_config.EnableAds) return;
    Log::Info("==> Show Banner Ads");
    // A full-screen ad still on screen keeps the banner hidden; its close brings it back.
    if (sdk::AdSim::Get().onScreen()) return;
    if (auto* g = GoogleAdMobController.get()) g->ShowBanner();
}

void AdController::HideBannerAds() {
    if (!_config.EnableAds) return;
    Log::Info("==> Hide Banner Ads");
    if (auto* g = GoogleAdMobController.get()) g->HideBanner();
}

void AdController::DelayShowBannerAds() {
    // Closes in quick succession leave a single countdown: the earlier one is stopped and the full
    // second starts again. The flag tells whether _delayedBanner still refers to a waiting
    // routine.
    if (_bannerPending) StopCoroutine(_delayedBanner);
    _bannerPending = true;
    _delayedBanner = StartCoroutine(DelayShowBanner());
}

engine::Routine AdController::DelayShowBanner() {
    // On the ads' clock, so a clock jump (the script's `clock`) moves it with the gaps.
    const double until = Now() + 1.0;
    while (Now() < until) co_await engine::NextFrame();
    // Lowered before the banner is shown, as the wait is over and there is nothing left for a
    // later hide to stop.
    _bannerPending = false;
    ShowBannerAds();
}

void AdController::SetSizeBannerAd(float heightPx) {
    if (host.SetSizeBannerAd) host.SetSizeBannerAd(heightPx);
}

// --- interstitials ---

bool AdController::InterRulesAllow(const char* logLine) {
    if (!_config.EnableAds || !_adsInitialised) return false;
    if (_records.UserData.CurrentLevel() < _config.LevelStartForShowInterAd) return false;
    const double now = Now();
    const double gap = _config.WaitTimeBetweenShowInterAd;
    // Gaps are whole microseconds of the clock: 30 s after a close is exactly 30, whatever the
    // rounding of the two readings.
    const auto elapsed = [now](double since) { return std::round((now - since) * 1e6) / 1e6; };
    // kNever marks that no ad has been stamped yet, and the gap then runs from the application's
    // start.
    const double since = elapsed(_lastTimeShowAds == kNever ? TimeStart() : _lastTimeShowAds);
    // The comparison is strict: with a gap of 30, an elapsed 30.000000 is still refused and
    // 30.000001 passes.
    if (!(since > gap)) return false;
    // A rewarded video holds interstitials back for its own time too.
    if (_lastTimeShowVideoAds != kNever && !(elapsed(_lastTimeShowVideoAds) > _config.WaitTimeAfterShowVideoAd))
        return false;
    // Logged only once every rule has passed. It marks an allowed attempt, not a shown ad, since
    // the callers still have to find one loaded.
    Log::Info(logLine);
    return true;
}

bool AdController::ShowFullAdsWithMinDelay(std::function<void()> closeCallback) {
    auto* g = GoogleAdMobController.get();
    if (g && InterRulesAllow("==> Show Full Ads Delay")) {
        if (g->IsInterstitialAdLoaded()) {
            // Stored before the show call, so that a close or a failure reported from inside it
            // already finds the callback.
            InterCloseCallback = std::move(closeCallback);
            g->ShowInterstitialAd();
            return true;
        }
        // Nothing is ready, so this load serves a later call; the present caller goes on at once
        // through the line below.
        g->LoadInterstitialAd();
    }
    // Reached only when nothing was put on screen, so closeCallback has not been moved away and
    // runs exactly once.
    InvokeAction(closeCallback);
    return false;
}

void AdController::HandleInterAdClose() {
    // Taken out of the member before it runs, because the callback may itself ask for another
    // interstitial and store a new one there.
    auto callback = std::move(InterCloseCallback);
    InterCloseCallback = nullptr;  // it ran for this interstitial; the next one brings its own
    InvokeAction(callback);
    // The gap is counted from the close, not from the moment the ad appeared.
    _lastTimeShowAds = Now();
    // Prepares the next interstitial now, as a show works only with one that is already loaded.
    if (auto* g = GoogleAdMobController.get(); g && !g->IsInterstitialAdLoaded()) g->LoadInterstitialAd();
}

void AdController::HandleInterAdShowFail() {
    // The caller's flow goes on; nothing was shown, so no gap starts.
    auto callback = std::move(InterCloseCallback);
    InterCloseCallback = nullptr;
    InvokeAction(callback);
}

// Opens the time gates of the MAX interstitial from TimeConfig: key 0 is a delay in seconds, 1 the
// active days, 2 the active sessions, and 3 a level that is checked at show time. A missing key
// leaves its gate open.
void AdController::InitTime() {
    const auto& config = _config;
    Log::Info(fmt::format("Enable time: {}", config.EnableTime));
    if (!config.EnableTime) return;
    std::string map = "{";
    // The size exceeds 1 once an entry follows the brace, so the comma goes only between entries:
    // "{1: 2, 2: 3}".
    for (const auto& [k, v] : config.TimeConfig) map += fmt::format("{}{}: {}", map.size() > 1 ? ", " : "", k, v);
    Log::Info("Time config: " + map + "}");
    const auto& save = _records.SaveGameData;
    const auto& tc = config.TimeConfig;
    // Reaching the value is enough: with 2 under key 1, day 1 is refused and day 2 passes.
    const bool c1 = !tc.contains(1) || save.UserActiveDay >= tc.at(1);
    const bool c2 = !tc.contains(2) || save.UserActiveSession >= tc.at(2);
    Log::Info(fmt::format("Condition1: {} - Condition2: {}", c1, c2));
    // Both flags keep their values here, so gates that were still shut stay shut until a later
    // InitTime call meets the conditions.
    if (!c1 || !c2) return;
    _activityReached = true;
    Log::Info(fmt::format("Requirement meet! Will delay? {}", tc.contains(0)));
    if (tc.contains(0)) {
        Log::Info(fmt::format("Delay {}", tc.at(0)));
        // _activityReached is already true at this point; only _delayElapsed still holds the ad
        // back while the routine waits.
        StartCoroutine(WaitForDelay(tc.at(0)));
    } else {
        _delayElapsed = true;
    }
}

engine::Routine AdController::WaitForDelay(double seconds) {
    // Measured on the ads' clock, like the gaps. A delay of zero or less raises the flag without
    // waiting for a frame.
    const double until = Now() + seconds;
    while (Now() < until) co_await engine::NextFrame();
    _delayElapsed = true;
}

void AdController::ShowApplovinFullAdsIfPossible(std::function<void()> closeCallback) {
    Log::Info("Show app lovin ads if possible");
    const auto& tc = _config.TimeConfig;
    // Worked out again at each call, since the level moves on during play. The limit sits one
    // below the configured number: with 10 under key 3, a CurrentLevel() of 9 is enough.
    _levelReached = !tc.contains(3) || _records.UserData.CurrentLevel() >= tc.at(3) - 1;
    Log::Info(fmt::format("Condition: 1: {} 2: {} 3: {}", _delayElapsed, _activityReached, _levelReached));
    if (!(_delayElapsed && _activityReached && _levelReached)) return;

    auto* m = AppLovinController.get();
    if (m && InterRulesAllow("==> Show Applovin Full Ads Delay")) {
        if (m->IsInterstitialAdLoaded()) {
            // The same slot the AdMob interstitial uses, which lets HandleInterAdShowFail serve
            // both networks.
            InterCloseCallback = std::move(closeCallback);
            engine::Ref<AdController> self(this);
            // MAX closes don't come through HandleInterAdClose, so this handler runs the callback
            // and stamps _lastTimeShowAds itself. The shared stamp makes the gap hold across both
            // networks.
            m->ShowInterstitialAd(
                [self] {
                    auto* c = self.get();
                    if (!c) return;
                    auto callback = std::move(c->InterCloseCallback);
                    c->InterCloseCallback = nullptr;
                    InvokeAction(callback);
                    c->_lastTimeShowAds = c->Now();
                },
                [self] {
                    if (auto* c = self.get()) c->HandleInterAdShowFail();
                });
            return;
        }
        m->LoadInterstitialAd();
    }
    InvokeAction(closeCallback);
}

// --- rewarded ---

void AdController::StartWaitingLook() {
    Log::Info("Start loadding watch reward ad");
    // The Ref holds a plain component, hence the cast. A null pointer casts to null, so a missing
    // or destroyed button is passed over.
    if (auto* button = dynamic_cast<RewardRequester*>(_requester.get())) button->ShowWaiting();
}

void AdController::StopWaitingLook() {
    if (auto* button = dynamic_cast<RewardRequester*>(_requester.get())) button->StopWaiting();
}

bool AdController::RequesterOnScreen() const {
    // A request without a button has no screen to leave; a destroyed button's screen is gone.
    if (!_requester.raw()) return true;
    // get() gives null for a destroyed button while raw() above still does not, which is how the
    // two cases are told apart.
    auto* button = dynamic_cast<RewardRequester*>(_requester.get());
    return button && button->RequesterOnScreen();
}

void AdController::ShowRewardAds(std::function<void()> closeCallback, engine::Component* requester) {
    // Only a button that shows a waiting look is kept; any other requester is as none.
    _requester = dynamic_cast<RewardRequester*>(requester) ? requester : nullptr;
    if (!_config.EnableAds) return;
    if (!_adsInitialised) {
        // Nothing may be requested before the consent answer; the button answers all the same.
        if (host.ShowAlert) host.ShowAlert(kAlertText);
        return;
    }
    // The flag and the waiting look go up before it is known whether an ad is loaded; the two show
    // methods take both down again when one is.
    IsWaitLoadDoneAndShowReward = true;
    StartWaitingLook();
    if (_isUseRewardInter) ShowRewardInterAds(std::move(closeCallback));
    else ShowRewardVideoAds(std::move(closeCallback));
}

void AdController::ShowRewardVideoAds(std::function<void()> closeCallback) {
    Log::Info(" -- Show Reward Video Ads -- ");
    auto* g = GoogleAdMobController.get();
    if (g && g->IsRewardAdsLoaded()) {
        // Drops an older request that may still be parked, so that a later load can't show a
        // second ad for it.
        RewardCloseCallback = nullptr;
        IsWaitLoadDoneAndShowReward = false;
        StopWaitingLook();
        engine::Ref<AdController> self(this);
        // The callback travels inside the handler and not in RewardCloseCallback, so a reset or a
        // new request during the ad can't take the reward away.
        g->ShowRewardAds([self, closeCallback] {
            if (auto* c = self.get()) c->HandleWhenRewardAds(closeCallback, true);
        });
        return;
    }
    HandleWhenRewardAdNotLoaded(std::move(closeCallback));
}

// Follows the same steps as ShowRewardVideoAds for the other rewarded format.
void AdController::ShowRewardInterAds(std::function<void()> closeCallback) {
    Log::Info(" -- Show Reward Inter Ads -- ");
    auto* g = GoogleAdMobController.get();
    if (g && g->IsRewardInterLoaded()) {
        RewardCloseCallback = nullptr;
        IsWaitLoadDoneAndShowReward = false;
        StopWaitingLook();
        engine::Ref<AdController> self(this);
        g->ShowRewardedInterstitialAd([self, closeCallback] {
            if (auto* c = self.get()) c->HandleWhenRewardAds(closeCallback, false);
        });
        return;
    }
    HandleWhenRewardAdNotLoaded(std::move(closeCallback));
}

void AdController::HandleWhenRewardAdNotLoaded(std::function<void()> closeCallback) {
    // Without a check from the host the network is taken to be reachable, and the load itself
    // decides.
    const bool online = host.CheckInternetReachable ? host.CheckInternetReachable() : true;
    if (online) {
        // This draws the format again, so the ad waited for may differ from the one just looked
        // for: a request for a video can end in a rewarded interstitial.
        LoadRewardAds();
        if (closeCallback) {
            RewardCloseCallback = std::move(closeCallback);
            // Starts the limit that Update enforces. A second request while one waits replaces the
            // callback and restarts the count.
            _waitStartedAt = Now();
        }
        return;
    }
    if (host.ShowAlert) host.ShowAlert(kAlertText);
    IsWaitLoadDoneAndShowReward = false;
    StopWaitingLook();
}

void AdController::HandleLoadRewardAdsSuccess() {
    StopWaitingLook();
    // Loads that no request waits for, such as an early one, show nothing; the ad is left for the
    // next request.
    if (IsWaitLoadDoneAndShowReward && RewardCloseCallback) {
        // Lowered before the show, so a second load report can't start another ad for the same
        // request.
        IsWaitLoadDoneAndShowReward = false;
        ReShowRewardAds();
    }
}

void AdController::ReShowRewardAds() {
    Log::Info("==> Re Show Reward Ads <==");
    auto* g = GoogleAdMobController.get();
    if (!g) return;
    // The callback is the one of this request, taken now: a later request cannot redirect it.
    std::function<void()> callback = std::move(RewardCloseCallback);
    // A moved-from std::function has an unspecified value, and the tests elsewhere rely on this
    // one being empty.
    RewardCloseCallback = nullptr;
    engine::Ref<AdController> self(this);
    if (_isUseRewardInter) {
        if (!g->IsRewardInterLoaded()) {
            Log::Info("Rewarded ad is not ready yet.");
            return;
        }
        g->ShowRewardedInterstitialAd([self, callback] {
            if (auto* c = self.get()) c->HandleWhenRewardAds(callback, false);
        });
    } else {
        if (!g->IsRewardAdsLoaded()) {
            Log::Info("Rewarded ad is not ready yet.");
            return;
        }
        g->ShowRewardAds([self, callback] {
            if (auto* c = self.get()) c->HandleWhenRewardAds(callback, true);
        });
    }
}

void AdController::HandleLoadRewardAdsFail(int /*code*/) {
    StopWaitingLook();
    Log::Info(fmt::format("IsWaitLoadDoneAndShowReward: {}RewardCloseCallback: {}", IsWaitLoadDoneAndShowReward,
                          RewardCloseCallback ? "set" : ""));
    // A failed load concerns the player only while a request waits; for others the alert is
    // skipped. The callback is dropped unrun, since nothing was earned.
    if (IsWaitLoadDoneAndShowReward && RewardCloseCallback) {
        IsWaitLoadDoneAndShowReward = false;
        RewardCloseCallback = nullptr;
        Log::Info("Show popup alert");
        if (host.ShowAlert) host.ShowAlert(kAlertText);
    }
}

// Stamps both times, so a payout holds interstitials back by both gaps and the longer one decides:
// with 30 and 60 seconds, a payout at 100 blocks them through 160. The stamps come before the
// callback, so an interstitial asked for inside it already meets the gaps.
void AdController::HandleWhenRewardAds(const std::function<void()>& callback, bool /*video*/) {
    const double now = Now();
    _lastTimeShowAds = now;
    _lastTimeShowVideoAds = now;
    InvokeAction(callback);
}

// Forgets the waiting request without an alert. The button's look is not touched here; the next
// load result stops it.
void AdController::SetResetWaitShowReward() {
    RewardCloseCallback = nullptr;
    IsWaitLoadDoneAndShowReward = false;
}

void AdController::ReloadRewardAndInterAds() {
    Log::Info("==> Reload reward and inter ads");
    if (!_config.EnableAds || !_adsInitialised) return;
    auto* g = GoogleAdMobController.get();
    if (!g) return;
    // A format that is already loaded is left alone, so only the missing ones are requested.
    if (!g->IsInterstitialAdLoaded()) g->LoadInterstitialAd();
    if (!g->IsRewardAdsLoaded()) g->RequestAndLoadRewardedAd();
}

// --- app-open ---

void AdController::OnApplicationPause(bool paused) {
    // Only the return to the game matters here.
    if (paused) return;
    Log::Info(fmt::format("Pause Game: {} {}", paused, GameInfo::IsPauseByShowOtherAds));
    if (GameInfo::IsPauseByShowOtherAds) {
        // The flag excuses a single resume; cleared here, it lets the next one show an app-open ad
        // again.
        GameInfo::IsPauseByShowOtherAds = false;
        return;
    }
    // Not before the ads started (the consent answer), and never on a player's first run.
    if (!_adsInitialised || GameInfo::IsFirstRun) return;
    Log::Info("APP OPEN SHOW AD IF AVAILABLE <--");
    _appOpen.ShowAdIfAvailable();
}

void AdController::HandleOnPaidOpenAd(const std::string& currency, std::int64_t micros, const std::string& precision) {
    // A std::exception thrown while reporting is logged here and does not travel back into the
    // ad's callback.
    try {
        Log::Info(fmt::format("HandleAdPaidEvent OpenAd received with ad value (in micros):{}, precision: {}, currency:{} "
                              "from ad network adapter {}",
                              micros, precision, currency, "Unknown"));
        // The amount comes in millionths of the currency unit, so 1500000 becomes 1.5. AppsFlyer
        // gets this value only, the analytics controller both forms.
        const double value = static_cast<double>(micros) / 1'000'000.0;
        if (auto* af = AppsFlyer()) af->LogRevenue(appsflyer::MediationNetwork::GoogleAdMob, "Unknown", "OpenAd", value, currency);
        if (auto* an = Analytics()) an->LogPaidAdImpression(micros, currency, precision, AdUnitIds::ANDROID_OPEN, "Unknown", value);
    } catch (const std::exception& e) {
        Log::Error(e.what());
    }
}

// --- view statistics ---

namespace {
void Milestone(AnalyticController* analytics, const char* prefix, int value) {
    // Reports at 5, 10 and so on up to 50: a value of 10 is logged, 12 and 55 are not. The test
    // for above zero is needed because 0 % 5 is 0 as well.
    if (analytics && value > 0 && value % 5 == 0 && value <= 50) analytics->LogCampaignEvent(fmt::format("{}{}", prefix, value));
}
}  // namespace

void AdController::TotalMilestone() {
    const auto& save = _records.SaveGameData;
    // Both kinds of view add up: 3 interstitials and 2 videos report a total of 5.
    Milestone(Analytics(), "campaign_ad_total_view_", save.NumInterAdView + save.NumVideoAdView);
}

void AdController::CountInterView(bool totalMilestone) {
    auto& save = _records.SaveGameData;
    // Raised before the checks, so the fifth view is the one that reports 5, and the total below
    // includes it too.
    save.NumInterAdView += 1;
    Milestone(Analytics(), "campaign_ad_inter_view_", save.NumInterAdView);
    if (totalMilestone) TotalMilestone();
}

void AdController::CountVideoView(bool totalMilestone) {
    auto& save = _records.SaveGameData;
    save.NumVideoAdView += 1;
    Milestone(Analytics(), "campaign_ad_video_view_", save.NumVideoAdView);
    if (totalMilestone) TotalMilestone();
}

// --- the dump ---

engine::Json AdController::DumpState() const {
    auto& sim = sdk::AdSim::Get();
    engine::Json j = engine::Json::object();
    engine::Json loaded = engine::Json::object();
    auto* g = GoogleAdMobController.get();
    auto* m = AppLovinController.get();
    engine::Json admob = engine::Json::object();
    // A network component that was not found reads as false here and in the entries below.
    admob["banner"] = g && g->IsBannerShown();
    admob["interstitial"] = g && g->IsInterstitialAdLoaded();
    admob["rewarded"] = g && g->IsRewardAdsLoaded();
    admob["rewarded_interstitial"] = g && g->IsRewardInterLoaded();
    admob["app_open"] = _appOpen.IsAdAvailable();
    engine::Json max = engine::Json::object();
    max["interstitial"] = m && m->IsInterstitialAdLoaded();
    max["rewarded"] = m && m->IsRewardAdsLoaded();
    loaded["admob"] = admob;
    loaded["max"] = max;
    j["loaded"] = loaded;
    if (const auto* ad = sim.onScreen()) {
        j["on_screen"] = {{"network", sdk::NetworkWord(ad->network)},
                          {"format", sdk::FormatWord(ad->format)},
                          {"unit_id", ad->unitId},
                          {"countdown", sim.Countdown()},
                          {"reward_earned", ad->rewardEarned}};
    } else {
        j["on_screen"] = nullptr;
    }
    j["banner_visible"] = sim.banner() != nullptr;
    j["rewarded_request_pending"] = IsWaitLoadDoneAndShowReward;
    j["rewarded_format"] = _isUseRewardInter ? "rewarded_interstitial" : "rewarded";
    j["clock"] = Now();
    // kNever is only a marker, so it is written as null and not as a huge negative time.
    if (_lastTimeShowAds != kNever) j["last_interstitial_time"] = _lastTimeShowAds;
    else j["last_interstitial_time"] = nullptr;
    return j;
}

