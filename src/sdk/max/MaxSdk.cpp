/*
 * Simulates an ad network's client: requests go out as log events, and their results come back
 * later through AdSim as log events and handler calls. A load draws its outcome at once, and on
 * delivery marks the unit ready before the loaded handler runs. Showing a full-screen ad uses up
 * that mark and hands AdSim the callbacks for opening, closing and reward. The process-wide state
 * holds the marks, the flags and the identity texts, while the handlers live apart in
 * MaxSdkCallbacks. Set the key, user id and test devices before InitializeSdk, which copies them
 * into its log event.
 */
#include "sdk/max/MaxSdk.h"

#include <fmt/format.h>

#include <atomic>
#include <map>
#include <mutex>

#include "sdk/AdSim.h"
#include "sdk/EventLog.h"

namespace applovin {

namespace {

using sdk::AdFormat;
using sdk::AdNetwork;
using sdk::AdSim;
using sdk::EventLog;

constexpr AdNetwork kNet = AdNetwork::Max;

// The mutex guards the ready map, which deliveries write and the public calls read. The two flags
// are atomic, so they are read without the lock.
struct State {
    std::mutex mutex;
    std::map<std::string, bool> ready;  // unit -> loaded and not shown yet
    std::atomic<bool> initialized{false};
    std::atomic<bool> muted{false};
    std::string sdkKey, userId;
    std::vector<std::string> testDevices;
};
// Built at the first call, so it does not depend on the order in which static objects of other
// source files are constructed.
State& state() {
    static State s;
    return s;
}

// The lock is released on return, before any handler is called, so a handler may itself ask for
// readiness or start a show. The mutex is not recursive: calling this with it held would block.
void SetReady(const std::string& unit, bool ready) {
    std::lock_guard lock(state().mutex);
    state().ready[unit] = ready;
}
// Uses find instead of operator[], so asking about an unknown unit answers false without adding an
// entry.
bool IsReady(const std::string& unit) {
    std::lock_guard lock(state().mutex);
    auto it = state().ready.find(unit);
    return it != state().ready.end() && it->second;
}

// Anything other than a banner or a rewarded ad is reported as "INTER". These words go to the
// handlers; the log uses sdk::FormatWord instead.
const char* FormatName(AdFormat f) {
    switch (f) {
        case AdFormat::Banner: return "BANNER";
        case AdFormat::Rewarded: return "REWARDED";
        default: return "INTER";
    }
}

AdInfo Info(const std::string& unit, AdFormat f) {
    AdInfo info;
    info.AdUnitIdentifier = unit;
    info.AdFormat = FormatName(f);
    // The simulator counts in millionths: 2500 micros become 0.0025 in Revenue.
    info.Revenue = static_cast<double>(AdSim::Get().format(kNet, f).revenueMicros) / 1e6;
    return info;
}

engine::Json UnitParams(const std::string& unit, AdFormat f) {
    return {{"unit_id", EventLog::String(unit)}, {"format", EventLog::String(sdk::FormatWord(f))}};
}

// Takes pointers to the handlers, not copies, and looks at them only on delivery, so a handler
// replaced or cleared in the meantime is the one that counts. The pointers must outlive the
// delivery, which holds because the callers pass static members.
void Load(const std::string& unit, AdFormat f, const AdHandler* loaded, const ErrorHandler* failed) {
    AdSim& sim = AdSim::Get();
    sim.CountLoadRequest(kNet, f);
    AdSim::LogEvent(kNet, "load_request", {{"unit_id", EventLog::String(unit)}, {"format", EventLog::String(sdk::FormatWord(f))},
                                           {"extras", EventLog::Map({})}});
    auto& settings = sim.format(kNet, f);
    // Drawn when the load is requested and captured by value, so later changes to the fill setting
    // do not alter a load already under way.
    const bool fills = settings.fill.Draw();
    sim.Deliver(settings.loadLatency, [unit, f, fills, loaded, failed] {
        if (fills) {
            // Marked ready first, so that a loaded handler can show the ad straight away. The
            // failure branch leaves the mark alone: an ad loaded earlier for the same unit stays
            // ready.
            SetReady(unit, true);
            AdSim::LogEvent(kNet, "loaded", UnitParams(unit, f));
            if (*loaded) (*loaded)(unit, Info(unit, f));
        } else {
            AdSim::LogEvent(kNet, "load_failed", UnitParams(unit, f));
            // The default ErrorInfo is the no-fill answer, code 204.
            if (*failed) (*failed)(unit, ErrorInfo{});
        }
    });
}

// The event is logged even when no handler is set, and both get the same AdInfo, so the logged
// revenue matches the reported one.
void Paid(const std::string& unit, AdFormat f, const AdHandler& handler) {
    const AdInfo info = Info(unit, f);
    AdSim::LogEvent(kNet, "paid",
                    {{"unit_id", EventLog::String(unit)}, {"format", EventLog::String(sdk::FormatWord(f))},
                     {"revenue", EventLog::Real(info.Revenue)}, {"currency", EventLog::String("USD")}});
    if (handler) handler(unit, info);
}

// Callbacks is one of the handler groups in MaxSdkCallbacks. Its handlers are static members, so
// the callbacks below capture only the unit and format and read the handler when the event
// happens.
template <class Callbacks>
void Show(const std::string& unit, AdFormat f) {
    const bool ready = IsReady(unit);
    // One load serves one show. The mark is cleared even if presenting then fails, so the unit has
    // to be loaded again.
    SetReady(unit, false);
    sdk::ScreenAd ad;
    ad.network = kNet;
    ad.format = f;
    ad.unitId = unit;
    ad.settings = AdSim::Get().format(kNet, f);
    // The displayed event comes before the paid one, so a handler sees the ad open before its
    // revenue.
    ad.onOpened = [unit, f] {
        if (Callbacks::OnAdDisplayedEvent) Callbacks::OnAdDisplayedEvent(unit, Info(unit, f));
        Paid(unit, f, Callbacks::OnAdRevenuePaidEvent);
    };
    ad.onClosed = [unit, f] {
        if (Callbacks::OnAdHiddenEvent) Callbacks::OnAdHiddenEvent(unit, Info(unit, f));
    };
    // Only the rewarded group has this event. For interstitials the condition is false at compile
    // time, the block is dropped and onReward keeps its default.
    if constexpr (requires { Callbacks::OnAdReceivedRewardEvent; }) {
        ad.onReward = [unit, f] {
            if (Callbacks::OnAdReceivedRewardEvent) Callbacks::OnAdReceivedRewardEvent(unit, Reward{}, Info(unit, f));
        };
    }
    // Shared by both ways a show can fail: the unit was not ready, or Present reports the failure.
    auto failed = [unit, f] {
        if (Callbacks::OnAdDisplayFailedEvent)
            Callbacks::OnAdDisplayFailedEvent(unit, ErrorInfo{-23, "Failed to display"}, Info(unit, f));
    };
    if (!ready) {
        AdSim::LogEvent(kNet, "show_failed", {{"unit_id", EventLog::String(unit)}, {"reason", EventLog::String("not ready")}});
        // Delivered with zero latency through the simulator, like the load results, instead of
        // being called directly from here.
        AdSim::Get().Deliver(0, failed);
        return;
    }
    AdSim::Get().Present(std::move(ad), failed);
}

}  // namespace

std::string AdInfo::ToString() const {
    // Inside this member function AdFormat means the text field, which hides the enum of the same
    // name.
    return fmt::format("[AdInfo adUnitIdentifier: {}, adFormat: {}, networkName: {}, placement: {}, revenue: {}]",
                       AdUnitIdentifier, AdFormat, NetworkName, Placement, Revenue);
}
std::string ErrorInfo::ToString() const { return fmt::format("[ErrorInfo code: {}, message: {}]", Code, Message); }
std::string Reward::ToString() const { return fmt::format("Reward: {} {}", Amount, Label); }
std::string SdkConfiguration::ToString() const {
    return fmt::format("[SdkConfiguration isSuccessfullyInitialized: {}]", IsSuccessfullyInitialized);
}

// Handlers of one type are cleared in one chain; the error and reward handlers have other types
// and need their own statements. A handler added to MaxSdkCallbacks must be added here too, or it
// survives the clearing.
void MaxSdkCallbacks::Clear() {
    OnSdkInitializedEvent = nullptr;
    Banner::OnAdLoadedEvent = Banner::OnAdClickedEvent = Banner::OnAdRevenuePaidEvent = Banner::OnAdExpandedEvent =
        Banner::OnAdCollapsedEvent = nullptr;
    Banner::OnAdLoadFailedEvent = nullptr;
    Interstitial::OnAdLoadedEvent = Interstitial::OnAdDisplayedEvent = Interstitial::OnAdClickedEvent =
        Interstitial::OnAdHiddenEvent = Interstitial::OnAdRevenuePaidEvent = nullptr;
    Interstitial::OnAdLoadFailedEvent = nullptr;
    Interstitial::OnAdDisplayFailedEvent = nullptr;
    Rewarded::OnAdLoadedEvent = Rewarded::OnAdDisplayedEvent = Rewarded::OnAdClickedEvent = Rewarded::OnAdHiddenEvent =
        Rewarded::OnAdRevenuePaidEvent = nullptr;
    Rewarded::OnAdLoadFailedEvent = nullptr;
    Rewarded::OnAdDisplayFailedEvent = nullptr;
    Rewarded::OnAdReceivedRewardEvent = nullptr;
}

void MaxSdk::SetSdkKey(const std::string& key) { state().sdkKey = key; }
void MaxSdk::SetUserId(const std::string& userId) { state().userId = userId; }
void MaxSdk::SetTestDeviceAdvertisingIdentifiers(const std::vector<std::string>& ids) { state().testDevices = ids; }

void MaxSdk::InitializeSdk() {
    AdSim& sim = AdSim::Get();
    std::vector<std::pair<std::string, std::optional<std::string>>> devices;
    // The log event takes a map, so each id is keyed by its position: two devices appear under "0"
    // and "1".
    for (std::size_t i = 0; i < state().testDevices.size(); ++i) devices.emplace_back(std::to_string(i), state().testDevices[i]);
    AdSim::LogEvent(kNet, "init_request",
                    {{"sdk_key", EventLog::String(state().sdkKey)}, {"user_id", EventLog::String(state().userId)},
                     {"test_devices", EventLog::Map(devices)}});
    sim.Deliver(sim.settings()[kNet].initLatency, [] {
        // Set before the event is raised, so a handler that asks IsInitialized gets true.
        state().initialized = true;
        AdSim::LogEvent(kNet, "init", {{"status", EventLog::String("complete")}});
        if (MaxSdkCallbacks::OnSdkInitializedEvent) MaxSdkCallbacks::OnSdkInitializedEvent(SdkConfiguration{});
    });
}

bool MaxSdk::IsInitialized() { return state().initialized; }

// Consent is only logged; no value is kept and no later load depends on it.
void MaxSdk::SetHasUserConsent(bool consent) {
    AdSim::LogEvent(kNet, "consent", {{"partner", EventLog::String("AppLovin MAX")}, {"setting", EventLog::String("has_user_consent")},
                                      {"value", EventLog::String(consent ? "true" : "false")}});
}

void MaxSdk::SetMuted(bool muted) { state().muted = muted; }
bool MaxSdk::IsMuted() { return state().muted; }

// Creating a banner is its load request. The position is ignored.
void MaxSdk::CreateBanner(const std::string& adUnitId, BannerPosition) {
    Load(adUnitId, AdFormat::Banner, &MaxSdkCallbacks::Banner::OnAdLoadedEvent, &MaxSdkCallbacks::Banner::OnAdLoadFailedEvent);
}
void MaxSdk::SetBannerWidth(const std::string&, float) {}
void MaxSdk::SetBannerBackgroundColor(const std::string&, unsigned) {}
// Passes on whether the unit is ready at this moment. Unlike a full-screen show it does not clear
// the mark, so a loaded banner can be hidden and shown again.
void MaxSdk::ShowBanner(const std::string& adUnitId) {
    AdSim::Get().SetBanner({kNet, adUnitId, IsReady(adUnitId), true, AdSim::Get().format(kNet, AdFormat::Banner).bannerHeight});
}
void MaxSdk::HideBanner(const std::string& adUnitId) {
    // There may be no banner, or one of another unit; in both cases nothing is cleared.
    if (auto* b = AdSim::Get().banner(); b && b->unitId == adUnitId) AdSim::Get().ClearBanner();
}
// The same as hiding: the ready mark remains, so a later ShowBanner still finds the unit loaded.
void MaxSdk::DestroyBanner(const std::string& adUnitId) { HideBanner(adUnitId); }

void MaxSdk::LoadInterstitial(const std::string& adUnitId) {
    Load(adUnitId, AdFormat::Interstitial, &MaxSdkCallbacks::Interstitial::OnAdLoadedEvent,
         &MaxSdkCallbacks::Interstitial::OnAdLoadFailedEvent);
}
// Readiness is kept by unit id alone, without the format, so each format needs its own unit ids.
bool MaxSdk::IsInterstitialReady(const std::string& adUnitId) { return IsReady(adUnitId); }
void MaxSdk::ShowInterstitial(const std::string& adUnitId) { Show<MaxSdkCallbacks::Interstitial>(adUnitId, AdFormat::Interstitial); }

void MaxSdk::LoadRewardedAd(const std::string& adUnitId) {
    Load(adUnitId, AdFormat::Rewarded, &MaxSdkCallbacks::Rewarded::OnAdLoadedEvent, &MaxSdkCallbacks::Rewarded::OnAdLoadFailedEvent);
}
bool MaxSdk::IsRewardedAdReady(const std::string& adUnitId) { return IsReady(adUnitId); }
void MaxSdk::ShowRewardedAd(const std::string& adUnitId) { Show<MaxSdkCallbacks::Rewarded>(adUnitId, AdFormat::Rewarded); }

// Holds the lock throughout, so SetReady and IsReady must not be called from here. The handlers
// are not touched; MaxSdkCallbacks::Clear does that.
void MaxSdk::Reset() {
    std::lock_guard lock(state().mutex);
    state().ready.clear();
    state().initialized = false;
    state().muted = false;
    state().sdkKey.clear();
    state().userId.clear();
    state().testDevices.clear();
}

}  // namespace applovin
