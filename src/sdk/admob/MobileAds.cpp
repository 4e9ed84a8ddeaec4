/*
 * Plays ad loading, display, payment and consent calls against the AdSim simulator and writes them
 * to the event log. Loads go through SimulateLoad, which settles the outcome at once and answers
 * later on the ad worker. Full-screen ads go through PresentFullScreen, and their opened callback
 * leads to DeliverPaid; a banner is paid when it loads instead. Banner, interstitial and rewarded
 * objects are created first and then loaded, while the other two formats come out of their loaders
 * ready to show. Handlers are read when an event comes due, so set them before the call that
 * triggers it.
 */
#include "sdk/admob/MobileAds.h"

#include <algorithm>
#include <mutex>

#include "engine/render/Screen.h"
#include "sdk/AdSim.h"
#include "sdk/EventLog.h"

namespace admob {

namespace {

using sdk::AdFormat;
using sdk::AdNetwork;
using sdk::AdSim;
using sdk::EventLog;

constexpr AdNetwork kNet = AdNetwork::AdMob;
// Set on the ad worker and read from other threads, hence atomic. Loading and showing don't
// consult it.
std::atomic<bool> g_initialized{false};

engine::Json RequestParams(const std::string& unitId, AdFormat format, const AdRequest& request) {
    // EventLog::Map takes optional texts, so the extras are repacked; here every value is present.
    std::vector<std::pair<std::string, std::optional<std::string>>> extras;
    for (const auto& [k, v] : request.extras) extras.emplace_back(k, v);
    return {{"unit_id", EventLog::String(unitId)}, {"format", EventLog::String(sdk::FormatWord(format))},
            {"extras", EventLog::Map(extras)}};
}

engine::Json UnitParams(const std::string& unitId, AdFormat format) {
    return {{"unit_id", EventLog::String(unitId)}, {"format", EventLog::String(sdk::FormatWord(format))}};
}

// Reverses ToString for the configured text. The match is exact, so "precise" in lower case gives
// Unknown.
Precision PrecisionFromText(const std::string& text) {
    if (text == "Estimated") return Precision::Estimated;
    if (text == "PublisherProvided") return Precision::PublisherProvided;
    if (text == "Precise") return Precision::Precise;
    return Precision::Unknown;
}

AdValue PaidValue(AdFormat format) {
    // Read when the payment is due, so a revenue setting changed after the load still applies to
    // that ad.
    const auto& s = AdSim::Get().format(kNet, format);
    return AdValue{s.revenueMicros, PrecisionFromText(s.precision), s.currency};
}

/// Logs the paid event and hands it to the handler (worker thread).
void DeliverPaid(const std::string& unitId, AdFormat format, const std::function<void(const AdValue&)>& handler) {
    const AdValue v = PaidValue(format);
    // Logged before the handler is looked at, so the payment is recorded even when nobody listens.
    AdSim::LogEvent(kNet, "paid",
                    {{"unit_id", EventLog::String(unitId)}, {"format", EventLog::String(sdk::FormatWord(format))},
                     {"value_micros", EventLog::Int(v.Value)}, {"precision", EventLog::String(ToString(v.precision))},
                     {"currency", EventLog::String(v.CurrencyCode)}});
    if (handler) handler(v);
}

/// Draws the fill now and answers after the format's latency on the worker.
template <class OnLoaded, class OnFailed>
void SimulateLoad(AdFormat format, const std::string& unitId, const AdRequest& request, OnLoaded onLoaded,
                  OnFailed onFailed) {
    AdSim& sim = AdSim::Get();
    sim.CountLoadRequest(kNet, format);
    AdSim::LogEvent(kNet, "load_request", RequestParams(unitId, format, request));
    auto& settings = sim.format(kNet, format);
    // Drawn on the calling thread and captured by value, so the worker needs no access to the
    // settings and later changes to them don't alter this request's outcome.
    const bool fills = settings.fill.Draw();
    sim.Deliver(settings.loadLatency, [fills, format, unitId, onLoaded = std::move(onLoaded), onFailed = std::move(onFailed)] {
        if (fills) {
            // The log line comes before the callback, so a banner's "paid" line, written from
            // within onLoaded, follows its "loaded" line.
            AdSim::LogEvent(kNet, "loaded", UnitParams(unitId, format));
            onLoaded();
        } else {
            AdSim::LogEvent(kNet, "load_failed", UnitParams(unitId, format));
            // A default AdError is the no-fill answer: code 3, "No fill."
            onFailed(AdError{});
        }
    });
}

// The one adapter name reported by all formats and by the initialisation status.
const std::string kAdapter = "com.google.ads.mediation.roostsim.SimulatedAdapter";

}  // namespace

const char* ToString(Precision p) {
    switch (p) {
        case Precision::Estimated: return "Estimated";
        case Precision::PublisherProvided: return "PublisherProvided";
        case Precision::Precise: return "Precise";
        default: return "Unknown";
    }
}

void MobileAds::Initialize(std::function<void(const InitializationStatus&)> done) {
    AdSim& sim = AdSim::Get();
    AdSim::LogEvent(kNet, "init_request", engine::Json::object());
    sim.Deliver(sim.settings()[kNet].initLatency, [done = std::move(done)] {
        // Set before `done` runs, so a callback that asks initialized() gets true.
        g_initialized = true;
        AdSim::LogEvent(kNet, "init", {{"status", EventLog::String("complete")}});
        if (done) done(InitializationStatus{{{kAdapter, "Ready"}}});
    });
}

bool MobileAds::initialized() { return g_initialized; }
// Clears the flag only; the simulator's own state isn't touched.
void MobileAds::Reset() { g_initialized = false; }

void MobileAdsEventExecutor::ExecuteInUpdate(std::function<void()> action) { AdSim::Get().RunOnMainThread(std::move(action)); }

// The height stays 0 because BannerView::Create ignores its size argument; the height in use comes
// from GetHeightInPixels.
AdSize AdSize::CurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int width) { return AdSize{width, 0}; }

// --- banner ---

std::shared_ptr<BannerView> BannerView::Create(std::string adUnitId, AdSize, AdPosition) {
    // The view has to be owned by a shared_ptr: weak_from_this() on any other object gives an
    // empty pointer, and the load callbacks would find nothing to report to.
    auto b = std::make_shared<BannerView>();
    b->unitId_ = std::move(adUnitId);
    return b;
}

void BannerView::LoadAd(const AdRequest& request) {
    // Held weakly so that a pending load doesn't keep a dropped banner alive.
    std::weak_ptr<BannerView> weak = weak_from_this();
    const std::string unit = unitId_;
    SimulateLoad(
        AdFormat::Banner, unitId_, request,
        [weak, unit] {
            auto self = weak.lock();
            // Destroy may have run while the load was pending; the flag is atomic because this
            // check is made on the worker.
            if (!self || self->destroyed_) return;
            self->loaded_ = true;
            // What the sim draws is main-thread state.
            AdSim::Get().RunOnMainThread([weak] {
                // Checked again because the banner can be destroyed or dropped before the main
                // thread gets here. visible_ is a plain bool, so it is read here and not on the
                // worker. A banner loaded before Show is registered as not visible.
                if (auto b = weak.lock(); b && !b->destroyed_) {
                    AdSim::Banner state{AdNetwork::AdMob, b->unitId_, true, b->visible_, b->GetHeightInPixels()};
                    AdSim::Get().SetBanner(state);
                }
            });
            if (self->OnAdLoaded) self->OnAdLoaded();
            // A banner earns on every successful load, whether or not it is visible, and after
            // OnAdLoaded has returned.
            DeliverPaid(unit, AdFormat::Banner, self->OnPaidEvent);
        },
        [weak](const AdError& e) {
            auto self = weak.lock();
            if (self && !self->destroyed_ && self->OnAdFailedToLoad) self->OnAdFailedToLoad(e);
        });
}

void BannerView::Show() {
    if (destroyed_) return;
    // True on each change from hidden to visible, so Show, Hide, Show counts twice. Showing a
    // visible banner again only refreshes the simulator's state.
    const bool firstShow = !visible_;
    visible_ = true;
    AdSim::Get().SetBanner({AdNetwork::AdMob, unitId_, loaded_, true, GetHeightInPixels()});
    // A banner shown before its load finishes gets no OnAdOpening; the load callback then
    // registers it as visible.
    if (firstShow && loaded_) {
        std::weak_ptr<BannerView> weak = weak_from_this();
        // Zero latency still goes through Deliver, which keeps the handler on the ad worker like
        // the others instead of running it inside Show.
        AdSim::Get().Deliver(0, [weak] {
            if (auto self = weak.lock(); self && !self->destroyed_ && self->OnAdOpening) self->OnAdOpening();
        });
    }
}

void BannerView::Hide() {
    if (destroyed_) return;
    // loaded_ is kept, so the next Show needs no new load.
    visible_ = false;
    AdSim::Get().SetBanner({AdNetwork::AdMob, unitId_, loaded_, false, GetHeightInPixels()});
}

void BannerView::Destroy() {
    // Set first so that callbacks still pending drop out at their destroyed_ checks.
    destroyed_ = true;
    visible_ = false;
    // The simulator's current banner is matched by unit id; one that belongs to another unit
    // stays.
    if (auto* b = AdSim::Get().banner(); b && b->unitId == unitId_) AdSim::Get().ClearBanner();
    else if (!AdSim::Get().banner()) AdSim::Get().ClearBanner();
}

// The setting is for a 1080 x 1920 screen. The banner grows with the screen as the interface
// does (the smaller of the two ratios), so on a wide window it stays a strip at the bottom
// instead of taking a quarter of the height.
float BannerView::GetHeightInPixels() const {
    const int w = engine::Screen::width(), h = engine::Screen::height();
    // A setting of 160 on a 1920 x 1080 window gives min(1.78, 0.5625) * 160 = 90 pixels. While
    // the screen has no size yet the scale is 1, which avoids a height of 0.
    const float scale = w > 0 && h > 0 ? std::min(static_cast<float>(w) / 1080.f, static_cast<float>(h) / 1920.f) : 1.f;
    return AdSim::Get().format(kNet, AdFormat::Banner).bannerHeight * scale;
}

ResponseInfo BannerView::GetResponseInfo() const { return {kAdapter}; }

// --- full-screen formats ---

namespace {

/// Puts the ad on screen with its callbacks; returns false when it could not show.
template <class Self>
bool PresentFullScreen(const std::shared_ptr<Self>& self, AdFormat format, const std::string& unitId,
                       std::function<void()> opened, std::function<void()> reward, std::function<void()> closed,
                       std::function<void()> failed) {
    sdk::ScreenAd ad;
    ad.network = kNet;
    ad.format = format;
    ad.unitId = unitId;
    ad.settings = AdSim::Get().format(kNet, format);
    ad.onOpened = std::move(opened);
    // Empty for interstitial and app-open ads, which pass nullptr.
    ad.onReward = std::move(reward);
    ad.onClosed = std::move(closed);
    (void)self;
    // The Show methods ignore this result and take a failure through the `failed` callback they
    // hand in.
    return AdSim::Get().Present(std::move(ad), std::move(failed));
}

}  // namespace

std::shared_ptr<InterstitialAd> InterstitialAd::Create(std::string adUnitId) {
    auto a = std::make_shared<InterstitialAd>();
    a->unitId_ = std::move(adUnitId);
    return a;
}

void InterstitialAd::LoadAd(const AdRequest& request) {
    std::weak_ptr<InterstitialAd> weak = weak_from_this();
    SimulateLoad(
        AdFormat::Interstitial, unitId_, request,
        [weak] {
            auto self = weak.lock();
            if (!self || self->destroyed_) return;
            // Set before the handler, so OnAdLoaded can call Show directly or see IsLoaded()
            // return true.
            self->loaded_ = true;
            if (self->OnAdLoaded) self->OnAdLoaded();
        },
        [weak](const AdError& e) {
            auto self = weak.lock();
            if (self && !self->destroyed_ && self->OnAdFailedToLoad) self->OnAdFailedToLoad(e);
        });
}

void InterstitialAd::Show() {
    // Returns silently, with no OnAdFailedToShow, when there is nothing to show.
    if (!loaded_ || shown_ || destroyed_) return;
    // Never reset: after another LoadAd on this object IsLoaded() can be true again, yet Show
    // still returns above. Each display needs a new object.
    shown_ = true;
    loaded_ = false;  // an ad object shows once
    // The ad on screen doesn't keep this object alive. If the game drops it during the display,
    // the remaining handlers, and the paid event if still to come, are skipped.
    std::weak_ptr<InterstitialAd> weak = weak_from_this();
    const std::string unit = unitId_;
    PresentFullScreen(
        shared_from_this(), AdFormat::Interstitial, unitId_,
        [weak, unit] {
            auto self = weak.lock();
            if (!self) return;
            if (self->OnAdOpening) self->OnAdOpening();
            DeliverPaid(unit, AdFormat::Interstitial, self->OnPaidEvent);
        },
        nullptr,
        [weak] {
            // destroyed_ isn't checked, so Destroy during the display doesn't suppress OnAdClosed.
            if (auto self = weak.lock(); self && self->OnAdClosed) self->OnAdClosed();
        },
        [weak] {
            // Code 1 tells a failed show from a failed load, which carries code 3.
            if (auto self = weak.lock(); self && self->OnAdFailedToShow) self->OnAdFailedToShow(AdError{1, "The ad failed to show."});
        });
}

void InterstitialAd::Destroy() {
    // Stops a pending load from reporting and later Show calls from presenting; an ad already on
    // screen isn't taken down.
    destroyed_ = true;
    loaded_ = false;
}

ResponseInfo InterstitialAd::GetResponseInfo() const { return {kAdapter}; }

std::shared_ptr<RewardedAd> RewardedAd::Create(std::string adUnitId) {
    auto a = std::make_shared<RewardedAd>();
    a->unitId_ = std::move(adUnitId);
    return a;
}

void RewardedAd::LoadAd(const AdRequest& request) {
    std::weak_ptr<RewardedAd> weak = weak_from_this();
    SimulateLoad(
        AdFormat::Rewarded, unitId_, request,
        [weak] {
            auto self = weak.lock();
            // There is no Destroy for this format, so dropping the last shared_ptr is the way to
            // silence a pending load.
            if (!self) return;
            self->loaded_ = true;
            if (self->OnAdLoaded) self->OnAdLoaded();
        },
        [weak](const AdError& e) {
            auto self = weak.lock();
            if (self && self->OnAdFailedToLoad) self->OnAdFailedToLoad(e);
        });
}

void RewardedAd::Show() {
    // As with interstitials, shown_ stays true for good, so each object is shown at most once.
    if (!loaded_ || shown_) return;
    shown_ = true;
    loaded_ = false;
    std::weak_ptr<RewardedAd> weak = weak_from_this();
    const std::string unit = unitId_;
    PresentFullScreen(
        shared_from_this(), AdFormat::Rewarded, unitId_,
        [weak, unit] {
            auto self = weak.lock();
            if (!self) return;
            if (self->OnAdOpening) self->OnAdOpening();
            DeliverPaid(unit, AdFormat::Rewarded, self->OnPaidEvent);
        },
        [weak] {
            // The default reward, 1 "coins", whatever the unit.
            if (auto self = weak.lock(); self && self->OnUserEarnedReward) self->OnUserEarnedReward(Reward{});
        },
        [weak] {
            if (auto self = weak.lock(); self && self->OnAdClosed) self->OnAdClosed();
        },
        [weak] {
            if (auto self = weak.lock(); self && self->OnAdFailedToShow) self->OnAdFailedToShow(AdError{1, "The ad failed to show."});
        });
}

ResponseInfo RewardedAd::GetResponseInfo() const { return {kAdapter}; }

void RewardedInterstitialAd::LoadAd(std::string adUnitId, const AdRequest& request, LoadCallback done) {
    // Both outcome callbacks need the same completion, so they share one instance; only one of
    // them runs per request.
    auto shared = std::make_shared<LoadCallback>(std::move(done));
    SimulateLoad(
        AdFormat::RewardedInterstitial, adUnitId, request,
        [shared, adUnitId] {
            // The ad exists only after a fill, which is why the class needs no loaded_ flag and
            // Show checks shown_ alone.
            auto ad = std::make_shared<RewardedInterstitialAd>();
            ad->unitId_ = adUnitId;
            if (*shared) (*shared)(ad, nullptr);
        },
        [shared](const AdError& e) {
            // The error lives only for the duration of this call; a receiver that needs it later
            // has to copy it.
            if (*shared) (*shared)(nullptr, &e);
        });
}

void RewardedInterstitialAd::Show(std::function<void(const Reward&)> onReward) {
    if (shown_) return;
    shown_ = true;
    // The ad object keeps itself alive while it is on screen, as the library's does.
    auto self = shared_from_this();
    const std::string unit = unitId_;
    PresentFullScreen(
        self, AdFormat::RewardedInterstitial, unitId_,
        [self, unit] {
            // self is captured strongly, so the handlers still run after the game has let go of
            // its own pointer.
            if (self->OnAdDidPresentFullScreenContent) self->OnAdDidPresentFullScreenContent();
            DeliverPaid(unit, AdFormat::RewardedInterstitial, self->OnPaidEvent);
        },
        [onReward] {
            // Depends only on the captured callback, not on the ad object.
            if (onReward) onReward(Reward{});
        },
        [self] {
            if (self->OnAdDidDismissFullScreenContent) self->OnAdDidDismissFullScreenContent();
        },
        [self] {
            if (self->OnAdFailedToPresentFullScreenContent)
                self->OnAdFailedToPresentFullScreenContent(AdError{1, "The ad failed to present."});
        });
}

ResponseInfo RewardedInterstitialAd::GetResponseInfo() const { return {kAdapter}; }

void AppOpenAd::LoadAd(std::string adUnitId, ScreenOrientation, const AdRequest& request, LoadCallback done) {
    // Shared by both outcomes as in RewardedInterstitialAd::LoadAd; the orientation argument is
    // ignored.
    auto shared = std::make_shared<LoadCallback>(std::move(done));
    SimulateLoad(
        AdFormat::AppOpen, adUnitId, request,
        [shared, adUnitId] {
            auto ad = std::make_shared<AppOpenAd>();
            ad->unitId_ = adUnitId;
            if (*shared) (*shared)(ad, nullptr);
        },
        [shared](const AdError& e) {
            if (*shared) (*shared)(nullptr, &e);
        });
}

void AppOpenAd::Show() {
    if (shown_) return;
    shown_ = true;
    // Throws std::bad_weak_ptr if no shared_ptr owns the ad; objects handed out by LoadAd meet
    // this.
    auto self = shared_from_this();
    const std::string unit = unitId_;
    PresentFullScreen(
        self, AdFormat::AppOpen, unitId_,
        [self, unit] {
            if (self->OnAdDidPresentFullScreenContent) self->OnAdDidPresentFullScreenContent();
            // Order on opening: presented, impression, then paid.
            if (self->OnAdDidRecordImpression) self->OnAdDidRecordImpression();
            DeliverPaid(unit, AdFormat::AppOpen, self->OnPaidEvent);
        },
        nullptr,
        [self] {
            if (self->OnAdDidDismissFullScreenContent) self->OnAdDidDismissFullScreenContent();
        },
        [self] {
            if (self->OnAdFailedToPresentFullScreenContent)
                self->OnAdFailedToPresentFullScreenContent(AdError{1, "The ad failed to present."});
        });
}

// --- consent ---

namespace mediation {
namespace {
// Only records the call. Values are passed as text, so consent lines have the same three string
// parameters whatever the setting's type.
void Consent(const char* partner, const std::string& setting, const std::string& value) {
    AdSim::LogEvent(kNet, "consent",
                    {{"partner", EventLog::String(partner)}, {"setting", EventLog::String(setting)}, {"value", EventLog::String(value)}});
}
const char* B(bool v) { return v ? "true" : "false"; }
}  // namespace

// "metadata" takes the partner's place here, as the key isn't tied to one network.
void SetConsentMetadata(const std::string& key, bool value) { Consent("metadata", key, B(value)); }
void AppLovinSetHasUserConsent(bool consent) { Consent("AppLovin", "has_user_consent", B(consent)); }
void IronSourceSetConsent(bool consent) { Consent("ironSource", "consent", B(consent)); }
void InMobiUpdateGDPRConsent(const std::vector<std::pair<std::string, std::string>>& consent) {
    // The pairs become one JSON text inside a string parameter: a single pair a, 1 is logged as
    // {"a":"1"} and an empty list as {}. A repeated key keeps its last value.
    engine::Json j = engine::Json::object();
    for (const auto& [k, v] : consent) j[k] = v;
    Consent("InMobi", "gdpr_consent", j.dump());
}
void AdColonySetGDPRRequired(bool required) { Consent("AdColony", "gdpr_required", B(required)); }
void AdColonySetGDPRConsentString(const std::string& consent) { Consent("AdColony", "gdpr_consent_string", consent); }
void TapjoySetUserConsent(const std::string& consent) { Consent("Tapjoy", "user_consent", consent); }
void TapjoySubjectToGDPR(bool subject) { Consent("Tapjoy", "subject_to_gdpr", B(subject)); }
void FyberSetGDPRConsent(bool consent) { Consent("Fyber", "gdpr_consent", B(consent)); }
void VungleUpdateConsentStatus(VungleConsent status) {
    // Anything other than Accepted is logged as DENIED.
    Consent("Vungle", "consent_status", status == VungleConsent::Accepted ? "ACCEPTED" : "DENIED");
}
}  // namespace mediation

}  // namespace admob
