/*
 * Runs four AdMob formats and reports their outcomes to the AdController on the parent object.
 * Client events reach the main thread by two routes: HandOver counts an event by kind for Update
 * to handle, while events that need their own data, and those of the rewarded interstitial, are
 * deferred as closures. For full-screen ads the held ad and the one on screen are kept in separate
 * pointers, so the next can load during a show. Both rewarded formats share _shownReward, which is
 * created at the show, paid at most once and dropped at the end.
 */
#include "ads/GoogleAdMobController.h"

#include <fmt/format.h>

#include <utility>

#include "ads/AdController.h"
#include "analytics/AnalyticController.h"
#include "analytics/AppsFlyerAnalyticController.h"
#include "core/GameInfo.h"
#include "data/IntegrationValues.h"
#include "data/AdUnitIds.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

using engine::Log;

namespace {
const std::string& Or(const std::string& key, const std::string& fallback) { return key.empty() ? fallback : key; }
}  // namespace

// The name goes into the log and, as the ad format, into the AppsFlyer revenue report, so changing
// a string here changes the reported data.
const char* GoogleAdMobController::AdTypeName(AdType type) {
    switch (type) {
        case AdType::Banner: return "Banner";
        case AdType::Interstitial: return "Interstitial";
        case AdType::RewardVideo: return "RewardVideo";
        case AdType::RewardInterstitial: return "RewardInterstitial";
        default: return "OpenAd";
    }
}

// Searched anew at each call, and null without a parent or without the component. The handlers
// check it and skip their reports.
AdController* GoogleAdMobController::Ads() const {
    auto* parent = transform().parent();
    return parent ? parent->gameObject().GetComponent<AdController>() : nullptr;
}

// Only raises the initialised flag, and does so on the main thread; no ad is requested from here.
void GoogleAdMobController::InitAdmob() {
    engine::Ref<GoogleAdMobController> self(this);
    admob::MobileAds::Initialize([self](const admob::InitializationStatus&) {
        admob::MobileAdsEventExecutor::ExecuteInUpdate([self] {
            if (auto* c = self.get()) {
                Log::Info("Initialization complete");
                c->_isInitialized = true;
            }
        });
    });
}

// Used for the requests of all four formats, so the consent rule lives in one place. The flag is
// read when the request is built; a change of consent affects later loads only.
admob::AdRequest GoogleAdMobController::CreateAdRequest() const {
    admob::AdRequest request;
    if (!_isAcceptConsent) request.AddExtra("npa", "1");
    return request;
}

// For each format a configured key wins over the built-in id when it is not empty. Types without a
// case get the literal "unused".
std::string GoogleAdMobController::GetAdUnitId(AdType type) const {
    std::string id;
    switch (type) {
        case AdType::Banner: id = Or(IntegrationValues::AdmobKey.banner, AdUnitIds::ANDROID_BANNER); break;
        case AdType::Interstitial: id = Or(IntegrationValues::AdmobKey.interstitial, AdUnitIds::ANDROID_INTERSTITIAL); break;
        case AdType::RewardVideo: id = Or(IntegrationValues::AdmobKey.reward_video, AdUnitIds::ANDROID_REWARD); break;
        case AdType::RewardInterstitial: id = Or(IntegrationValues::AdmobKey.reward_interstitial, AdUnitIds::ANDROID_REWARD_INTER); break;
        default: id = "unused"; break;
    }
    Log::Info(fmt::format("[Admob] Get ad unit of ad type {}: {}", AdTypeName(type), id));
    return id;
}

// --- per-frame step ---

void GoogleAdMobController::HandOver(engine::Ref<GoogleAdMobController> self, Event event) {
    // The count is raised inside the posted function, so _arrived belongs to the main thread and
    // needs no lock. Only the kind survives the trip: error details and the identity of the ad are
    // left behind. If the controller is gone by then, the event is dropped.
    engine::Runtime::Get().Post([self, event] {
        if (auto* c = self.get()) ++c->_arrived[static_cast<int>(event)];
    });
}

void GoogleAdMobController::Update() {
    // Every event that arrived since the last frame, kind by kind in this order.
    for (int kind = 0; kind < kEventCount; ++kind)
        for (int n = std::exchange(_arrived[kind], 0); n > 0; --n) Handle(static_cast<Event>(kind));
}

// Reached through Update, once per counted event: two loads and one close since the last frame
// make three calls. Within a frame the kind decides the order, not the time of arrival, so a
// handler that depends on another kind must see to that itself, as HandleRewardClosed does.
void GoogleAdMobController::Handle(Event event) {
    switch (event) {
        case Event::BannerOpened: HandleBannerOpened(); break;
        case Event::InterShown: HandleInterShown(); break;
        case Event::InterShowFailed: HandleInterShowFailed(); break;
        case Event::InterClosed: HandleInterClosed(); break;
        case Event::InterLoaded: HandleInterLoaded(); break;
        case Event::InterLoadFailed: HandleInterLoadFailed(); break;
        case Event::RewardOpened: HandleRewardOpened(); break;
        case Event::RewardShowFailed: HandleRewardShowFailed(); break;
        case Event::RewardClosed: HandleRewardClosed(); break;
        case Event::RewardLoaded: HandleRewardLoaded(); break;
        case Event::RewardEarned: HandleRewardEarned(); break;
    }
}

// --- revenue ---

std::function<void(const admob::AdValue&)> GoogleAdMobController::PaidHandler(engine::Ref<GoogleAdMobController> self,
                                                                                AdType type, std::string unitId,
                                                                                std::string adapter) {
    // The unit id and adapter name are copied into the handler, because it lives with the ad long
    // after the request function has returned.
    return [self, type, unitId = std::move(unitId), adapter = std::move(adapter)](const admob::AdValue& value) {
        // Revenue is game state too: it is logged on the main thread.
        admob::MobileAdsEventExecutor::ExecuteInUpdate([self, type, unitId, adapter, value] {
            if (auto* c = self.get()) c->HandlePaid(type, unitId, adapter, value);
        });
    };
}

// Serves every format's PaidHandler. The try block keeps a formatting or reporting error from
// escaping into the main-thread queue that runs this.
void GoogleAdMobController::HandlePaid(AdType type, const std::string& unitId, const std::string& adapter,
                                       const admob::AdValue& value) {
    try {
        Log::Info(fmt::format(
            "HandleAdPaidEvent received with ad value (in micros):{}, precision: {}, currency:{} from ad network adapter {}",
            value.Value, admob::ToString(value.precision), value.CurrencyCode, adapter));
        // The value comes in micros, a millionth of the currency unit: 2500 becomes 0.0025.
        // AppsFlyer gets the converted amount, while analytics gets both.
        const double revenue = static_cast<double>(value.Value) / 1'000'000.0;
        AdController* ads = Ads();
        if (auto* af = ads ? ads->AppsFlyer() : nullptr)
            af->LogRevenue(appsflyer::MediationNetwork::GoogleAdMob, adapter, AdTypeName(type), revenue, value.CurrencyCode);
        if (auto* an = ads ? ads->Analytics() : nullptr)
            an->LogPaidAdImpression(value.Value, value.CurrencyCode, admob::ToString(value.precision), unitId, adapter, revenue);
    } catch (const std::exception& e) {
        Log::Error(std::string("HandleAdPaidEvent failed: ") + e.what());
    }
}

// --- banner ---

void GoogleAdMobController::RequestBannerAd() {
    // Replaces any banner there is: the old view is destroyed first, so two are not on screen
    // together. The handlers are attached before LoadAd so that no event of the load is missed.
    Log::Info("Requesting Banner Ad.");
    const std::string unit = GetAdUnitId(AdType::Banner);
    DestroyBannerAd();
    _bannerView = admob::BannerView::Create(
        unit, admob::AdSize::CurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(admob::AdSize::FullWidth),
        admob::AdPosition::Bottom);
    engine::Ref<GoogleAdMobController> self(this);
    // The banner owns this handler, so a shared pointer captured in it would keep the banner alive
    // through itself. The weak one also lets the deferred step notice that the banner was replaced
    // or destroyed in the meantime.
    std::weak_ptr<admob::BannerView> weak = _bannerView;
    _bannerView->OnAdOpening = [self] { HandOver(self, Event::BannerOpened); };
    _bannerView->OnAdLoaded = [self, weak] {
        admob::MobileAdsEventExecutor::ExecuteInUpdate([self, weak] {
            auto* c = self.get();
            auto banner = weak.lock();
            if (!c || !banner) return;
            // The height is known once the ad has loaded; the AdController receives it in pixels.
            if (auto* ads = c->Ads()) ads->SetSizeBannerAd(banner->GetHeightInPixels());
        });
    };
    _bannerView->OnPaidEvent = PaidHandler(this, AdType::Banner, unit, _bannerView->GetResponseInfo().MediationAdapterClassName);
    _bannerView->LoadAd(CreateAdRequest());
    // Loading starts with the view hidden, so a banner requested in advance does not appear until
    // ShowBanner is called.
    _bannerView->Hide();
    _bannerShown = false;
}

void GoogleAdMobController::ShowBanner() {
    if (!_bannerView) {
        RequestBannerAd();
        return;
    }
    _bannerView->Show();
    _bannerShown = true;
}

void GoogleAdMobController::HideBanner() {
    if (!_bannerView) return;
    _bannerView->Hide();
    _bannerShown = false;
}

// Does nothing without a view, which lets RequestBannerAd call it on the very first request.
// Destroy comes before the pointer is released, since afterwards there is no handle left to call
// it on.
void GoogleAdMobController::DestroyBannerAd() {
    if (!_bannerView) return;
    _bannerView->Destroy();
    _bannerView.reset();
    _bannerShown = false;
}

void GoogleAdMobController::HandleBannerOpened() {
    if (auto* ads = Ads())
        if (auto* an = ads->Analytics()) an->LogBannerShow();
}

// --- interstitial ---

void GoogleAdMobController::LoadInterstitialAd() {
    Log::Info("--> Load new Ad");
    RequestAndLoadInterstitialAd();
}

// Makes a new ad object for each request instead of reusing the old one. Handlers go on before
// LoadAd, so even an immediate answer is counted.
void GoogleAdMobController::RequestAndLoadInterstitialAd() {
    const std::string unit = GetAdUnitId(AdType::Interstitial);
    // An interstitial on screen stays alive until it closes; only a held one is destroyed.
    if (_interstitialAd && _interstitialAd != _interstitialOnScreen) DestroyInterstitialAd();
    // If the previous ad is still on screen, this assignment does not end its life:
    // _interstitialOnScreen holds a second reference until the close or show-failed step.
    _interstitialAd = admob::InterstitialAd::Create(unit);
    engine::Ref<GoogleAdMobController> self(this);
    _interstitialAd->OnAdClosed = [self] { HandOver(self, Event::InterClosed); };
    _interstitialAd->OnAdOpening = [self] { HandOver(self, Event::InterShown); };
    _interstitialAd->OnAdFailedToShow = [self](const admob::AdError&) { HandOver(self, Event::InterShowFailed); };
    _interstitialAd->OnAdLoaded = [self] { HandOver(self, Event::InterLoaded); };
    _interstitialAd->OnAdFailedToLoad = [self](const admob::AdError&) { HandOver(self, Event::InterLoadFailed); };
    _interstitialAd->OnPaidEvent = PaidHandler(this, AdType::Interstitial, unit, _interstitialAd->GetResponseInfo().MediationAdapterClassName);
    _interstitialAd->LoadAd(CreateAdRequest());
}

bool GoogleAdMobController::IsInterstitialAdLoaded() const { return _interstitialAd && _interstitialAd->IsLoaded(); }

// Requires a finished load; otherwise it returns without touching the pause flag or the callbacks.
// ShowCallback runs as soon as the show is requested, while the view is counted later, when the
// opening event arrives.
void GoogleAdMobController::ShowInterstitialAd() {
    if (!IsInterstitialAdLoaded()) {
        Log::Info("Interstitial ad is not ready yet");
        return;
    }
    GameInfo::IsPauseByShowOtherAds = true;
    // Set before Show, so that a load requested during the show already sees this ad as the one on
    // screen and leaves it alone.
    _interstitialOnScreen = _interstitialAd;
    _interstitialAd->Show();
    InvokeAction(ShowCallback);
}

// Lets go of the held ad, but destroys it only when it is not the one being shown. In that case
// _interstitialOnScreen still owns it.
void GoogleAdMobController::DestroyInterstitialAd() {
    if (!_interstitialAd) return;
    if (_interstitialAd != _interstitialOnScreen) _interstitialAd->Destroy();
    _interstitialAd.reset();
}

// Runs on the opening event, so a requested show that fails is not counted as a view. The true
// passed to CountInterView sets these views apart from the MAX controller, which passes false.
void GoogleAdMobController::HandleInterShown() {
    Log::Info("==> Handle On Ad Show");
    AdController* ads = Ads();
    if (auto* an = ads ? ads->Analytics() : nullptr) an->LogAdInterShow();
    if (ads) ads->CountInterView(true);
}

// The on-screen reference and the pause flag are cleared before anyone is told, so the
// AdController or a listener may start something new at once. The AdController hears of the
// failure before the general CloseCallback listeners.
void GoogleAdMobController::HandleInterShowFailed() {
    Log::Info("==> Handle On Ad Show FAIL");
    _interstitialOnScreen.reset();
    GameInfo::IsPauseByShowOtherAds = false;
    if (auto* ads = Ads()) ads->HandleInterAdShowFail();
    InvokeAction(CloseCallback);
}

void GoogleAdMobController::HandleInterClosed() {
    Log::Info("==> Handle On Ad Closed");
    // Dropped before the listeners run. If one of them requests the next interstitial, the closed
    // ad no longer counts as on screen and is destroyed there.
    _interstitialOnScreen.reset();
    InvokeAction(OnAdClosedEvent);
    InvokeAction(CloseCallback);
}

void GoogleAdMobController::HandleInterLoaded() {
    Log::Info("==> Handle On Ad loaded");
    if (auto* ads = Ads())
        if (auto* an = ads->Analytics()) an->LogAdInterLoad(true);
}

// Only analytics is told; no retry starts from here, unlike the rewarded formats, which try once
// more.
void GoogleAdMobController::HandleInterLoadFailed() {
    Log::Info("==> Handle On Ad load fail");
    if (auto* ads = Ads())
        if (auto* an = ads->Analytics()) an->LogAdInterLoad(false);
}

// --- rewarded video ---

void GoogleAdMobController::RequestAndLoadRewardedAd() {
    // May be called while a rewarded ad is showing, because _rewardedOnScreen keeps that one alive
    // when the held pointer is replaced.
    const std::string unit = GetAdUnitId(AdType::RewardVideo);
    _rewardedAd = admob::RewardedAd::Create(unit);  // the previous one is dropped, not destroyed
    engine::Ref<GoogleAdMobController> self(this);
    // Load failure has no Event kind, so it is deferred as a closure and reaches
    // HandleRewardLoadFailed without passing through Update's counters.
    _rewardedAd->OnAdFailedToLoad = [self](const admob::AdError&) {
        admob::MobileAdsEventExecutor::ExecuteInUpdate([self] {
            if (auto* c = self.get()) c->HandleRewardLoadFailed();
        });
    };
    _rewardedAd->OnAdClosed = [self] { HandOver(self, Event::RewardClosed); };
    _rewardedAd->OnAdOpening = [self] { HandOver(self, Event::RewardOpened); };
    _rewardedAd->OnAdLoaded = [self] { HandOver(self, Event::RewardLoaded); };
    _rewardedAd->OnAdFailedToShow = [self](const admob::AdError&) { HandOver(self, Event::RewardShowFailed); };
    _rewardedAd->OnUserEarnedReward = [self](const admob::Reward&) { HandOver(self, Event::RewardEarned); };
    _rewardedAd->OnPaidEvent = PaidHandler(this, AdType::RewardVideo, unit, _rewardedAd->GetResponseInfo().MediationAdapterClassName);
    // Consent decides every format's request, this one included.
    _rewardedAd->LoadAd(CreateAdRequest());
}

bool GoogleAdMobController::IsRewardAdsLoaded() const { return _rewardedAd && _rewardedAd->IsLoaded(); }

// The callback is the payout and is kept only if the show really starts. The on-screen test
// matters too: a second call during a show would overwrite _shownReward and hand the running ad's
// payout to the wrong caller. The second parameter is ignored.
void GoogleAdMobController::ShowRewardAds(std::function<void()> callback, std::function<void()> /*skipRewardCallback*/) {
    if (!_rewardedAd) {
        Log::Info("Rewarded ad is not ready yet.");
        return;
    }
    Log::Info(fmt::format("Reward is loaded: {}", _rewardedAd->IsLoaded()));
    if (!_rewardedAd->IsLoaded() || _rewardedOnScreen) return;  // nothing to show: no payout can follow
    // Created before Show, so a reward event finds its record. Each show gets a new one with paid
    // still false.
    _shownReward = std::make_unique<ShownReward>(ShownReward{std::move(callback)});
    _rewardedOnScreen = _rewardedAd;
    _rewardedAd->Show();
    GameInfo::IsPauseByShowOtherAds = true;
    InvokeAction(ShowCallback);
}

// Common payout for both rewarded formats. Without a record, that is before a show or after its
// end, a reward event does nothing.
void GoogleAdMobController::PayShownReward() {
    if (!_shownReward || _shownReward->paid) return;  // a second reward event pays nothing
    _shownReward->paid = true;
    // Called through a local copy: the callback may start another show, which replaces
    // _shownReward and would destroy the function while it is running.
    auto callback = _shownReward->callback;
    InvokeAction(callback);
}

void GoogleAdMobController::EndShownReward() { _shownReward.reset(); }

// Sets IsRewardUseInterAd to false before logging, so analytics can tell this format from the
// rewarded interstitial, which sets it to true.
void GoogleAdMobController::HandleRewardOpened() {
    Log::Info("HandleRewardedAdOpening event received");
    AdController* ads = Ads();
    if (auto* an = ads ? ads->Analytics() : nullptr) {
        an->IsRewardUseInterAd = false;
        an->LogShowVideoAd();
    }
    if (ads) ads->CountVideoView(true);
}

// The reward record is dropped unpaid, so a failed show gives nothing. Listeners get the same
// CloseCallback as after a normal close and cannot tell the two apart by it.
void GoogleAdMobController::HandleRewardShowFailed() {
    Log::Info("HandleRewardedAdFailedToShow event received with message");
    _rewardedOnScreen.reset();
    EndShownReward();
    GameInfo::IsPauseByShowOtherAds = false;
    InvokeAction(CloseCallback);
}

void GoogleAdMobController::HandleRewardClosed() {
    // A reward that arrived before the close in the same frame still belongs to this ad.
    for (int n = std::exchange(_arrived[static_cast<int>(Event::RewardEarned)], 0); n > 0; --n) HandleRewardEarned();
    Log::Info("HandleRewardedAdClosed event received");
    _rewardedOnScreen.reset();
    EndShownReward();
    // Another ad may have been loaded during the show; only without one is the AdController asked
    // for a load.
    if (!IsRewardAdsLoaded())
        if (auto* ads = Ads()) ads->LoadRewardAds();
    InvokeAction(CloseCallback);
}

// A success restores the single automatic retry that HandleRewardLoadFailed allows.
void GoogleAdMobController::HandleRewardLoaded() {
    _loadOneTimeWhenFailRewardAd = false;
    Log::Info("HandleRewardedAdLoaded event received");
    AdController* ads = Ads();
    if (ads) ads->HandleLoadRewardAdsSuccess();
    if (auto* an = ads ? ads->Analytics() : nullptr) an->LogVideoAdLoad(true);
}

void GoogleAdMobController::HandleRewardEarned() {
    Log::Info("HandleRewardedAdRewarded event received");
    PayShownReward();
}

// The first failure after a success requests the ad once more and sets the flag; a second in a row
// is passed to the AdController instead. The flag falls only in HandleRewardLoaded, so further
// failures are passed on without a retry. Each failure is logged to analytics, the retried one
// included.
void GoogleAdMobController::HandleRewardLoadFailed() {
    AdController* ads = Ads();
    if (_loadOneTimeWhenFailRewardAd) {
        if (ads) ads->HandleLoadRewardAdsFail(0);
    } else {
        RequestAndLoadRewardedAd();
        _loadOneTimeWhenFailRewardAd = true;
    }
    Log::Info("HandleRewardedAdFailedToLoad event received with message");
    if (auto* an = ads ? ads->Analytics() : nullptr) an->LogVideoAdLoad(false);
}

// --- rewarded interstitial ---

void GoogleAdMobController::RequestAndLoadRewardedInterstitialAd() {
    // This format has no object to attach handlers to before loading: the ad is delivered to the
    // callback, which attaches them and then passes it to the main thread.
    Log::Info("Requesting Rewarded Interstitial Ad.");
    const std::string unit = GetAdUnitId(AdType::RewardInterstitial);
    engine::Ref<GoogleAdMobController> self(this);
    admob::RewardedInterstitialAd::LoadAd(unit, CreateAdRequest(), [self, unit](std::shared_ptr<admob::RewardedInterstitialAd> ad,
                                                                                  const admob::AdError* error) {
        // An error and a missing ad are treated alike. The message is turned into a string here
        // because the deferred step cannot rely on the error pointer still being valid.
        if (error || !ad) {
            const std::string message = error ? error->message : "no ad";
            admob::MobileAdsEventExecutor::ExecuteInUpdate([self, message] {
                auto* c = self.get();
                if (!c) return;
                Log::Info("RewardedInterstitialAd load failed, error: " + message);
                c->_isRewardInterLoaded = false;
                AdController* ads = c->Ads();
                // The same one-retry rule as for the rewarded video, but with its own flag, so a
                // failure of one format does not use up the other's retry.
                if (c->_loadOneTimeWhenFailRewardInter) {
                    if (ads) ads->HandleLoadRewardAdsFail(0);
                } else {
                    c->RequestAndLoadRewardedInterstitialAd();
                    c->_loadOneTimeWhenFailRewardInter = true;
                }
                if (auto* an = ads ? ads->Analytics() : nullptr) an->LogRewardInterAdLoad(false);
            });
            return;
        }
        // Every step of the ad's life continues on the main thread, the drop of the held ad included.
        ad->OnAdDidPresentFullScreenContent = [self] {
            admob::MobileAdsEventExecutor::ExecuteInUpdate([self] {
                auto* c = self.get();
                if (!c) return;
                Log::Info("Rewarded Interstitial presented.");
                AdController* ads = c->Ads();
                if (auto* an = ads ? ads->Analytics() : nullptr) {
                    an->IsRewardUseInterAd = true;
                    an->LogShowRewardInterAd();
                }
                if (ads) ads->CountVideoView(true);
            });
        };
        ad->OnAdDidDismissFullScreenContent = [self] {
            admob::MobileAdsEventExecutor::ExecuteInUpdate([self] {
                auto* c = self.get();
                if (!c) return;
                // Releases the shown ad and its reward record before the next load and the
                // listeners. The AdController is asked for a new ad without a check, since the
                // held one was given up at the show.
                c->_rewardedInterOnScreen.reset();
                c->EndShownReward();
                Log::Info("Rewarded Interstitial dismissed.");
                if (auto* ads = c->Ads()) ads->LoadRewardAds();
                InvokeAction(c->CloseCallback);
            });
        };
        ad->OnAdFailedToPresentFullScreenContent = [self](const admob::AdError&) {
            admob::MobileAdsEventExecutor::ExecuteInUpdate([self] {
                auto* c = self.get();
                if (!c) return;
                // Ends the show unpaid and lifts the pause. Unlike a dismissal it does not ask for
                // another ad.
                c->_rewardedInterOnScreen.reset();
                c->EndShownReward();
                Log::Info("Rewarded Interstitial failed to present.");
                GameInfo::IsPauseByShowOtherAds = false;
                InvokeAction(c->CloseCallback);
            });
        };
        ad->OnPaidEvent = PaidHandler(self, AdType::RewardInterstitial, unit, ad->GetResponseInfo().MediationAdapterClassName);
        // Comes after all handlers are attached, so an ad that can be shown already reports its
        // events. The closure shares ownership, which keeps the ad alive until this step stores
        // it.
        admob::MobileAdsEventExecutor::ExecuteInUpdate([self, ad] {
            auto* c = self.get();
            if (!c) return;
            c->_rewardedInterstitialAd = ad;
            Log::Info("RewardedInterstitialAd loaded");
            c->_isRewardInterLoaded = true;
            c->_loadOneTimeWhenFailRewardInter = false;
            AdController* ads = c->Ads();
            if (ads) ads->HandleLoadRewardAdsSuccess();
            if (auto* an = ads ? ads->Analytics() : nullptr) an->LogRewardInterAdLoad(true);
        });
    });
}

bool GoogleAdMobController::IsRewardInterLoaded() const { return _rewardedInterstitialAd && _isRewardInterLoaded; }

// Requires a held ad; without one the callback is neither stored nor called. It fills the same
// _shownReward as the rewarded video, so PayShownReward and EndShownReward work unchanged.
void GoogleAdMobController::ShowRewardedInterstitialAd(std::function<void()> callback) {
    if (!_rewardedInterstitialAd) {
        Log::Info("Rewarded ad is not ready yet.");
        return;
    }
    GameInfo::IsPauseByShowOtherAds = true;
    _shownReward = std::make_unique<ShownReward>(ShownReward{std::move(callback)});
    // This reference must be taken before the held one is reset, or the ad could be freed before
    // Show is called on it. The dismissed or failed step releases it.
    _rewardedInterOnScreen = _rewardedInterstitialAd;
    // The held ad shows once: it is let go now, so it is never shown twice.
    _rewardedInterstitialAd.reset();
    _isRewardInterLoaded = false;
    engine::Ref<GoogleAdMobController> self(this);
    // Here the reward comes through the function given to Show rather than through an event field.
    // It is deferred like the rest, and PayShownReward's guard limits it to one payout.
    _rewardedInterOnScreen->Show([self](const admob::Reward&) {
        admob::MobileAdsEventExecutor::ExecuteInUpdate([self] {
            if (auto* c = self.get()) c->PayShownReward();
        });
    });
    InvokeAction(ShowCallback);
}
