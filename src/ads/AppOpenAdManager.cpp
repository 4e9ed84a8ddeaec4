/*
 * Holds at most one app-open ad for the process, from request through a single show to its
 * replacement. LoadAd stores its result through HandleLoaded or moves to the next unit through
 * HandleLoadFailed; ShowAdIfAvailable shows a fresh ad or, lacking one, only starts a load. Client
 * callbacks are deferred to the main thread and carry the generation of the manager that made
 * them, so one left over from before ResetInstance does nothing. Closing or failing to show drops
 * the ad and loads another.
 */
#include "ads/AppOpenAdManager.h"

#include <fmt/format.h>

#include "data/GameConfig.h"
#include "data/IntegrationValues.h"
#include "data/AdUnitIds.h"
#include "engine/core/Log.h"
#include "sdk/AdSim.h"

using engine::Log;

namespace {
// A function-local static, so the holder is built at first use, whatever the start-up order of
// other globals.
std::unique_ptr<AppOpenAdManager>& Holder() {
    static std::unique_ptr<AppOpenAdManager> instance;
    return instance;
}
std::uint64_t g_generation = 0;
double Now() { return sdk::AdSim::Get().Now(); }
}  // namespace

AppOpenAdManager& AppOpenAdManager::Instance() {
    auto& h = Holder();
    if (!h) {
        h = std::make_unique<AppOpenAdManager>();
        h->_generation = ++g_generation;
    }
    return *h;
}

// Raises the counter as well as dropping the manager. If the first one had generation 1, the reset
// makes the counter 2 and the next manager gets 3, so callbacks holding 1 match nothing.
void AppOpenAdManager::ResetInstance() {
    Holder().reset();
    ++g_generation;
}

// At exactly 14400 seconds the ad already counts as expired. An expired ad stays held, and heldFor
// keeps counting, until a new load replaces it.
bool AppOpenAdManager::IsAdAvailable() const { return ad && Now() - loadTime < kExpirySeconds; }

double AppOpenAdManager::heldFor() const { return ad ? Now() - loadTime : -1; }

void AppOpenAdManager::LoadAd() {
    if (!Consts::GameConfig::Instance().EnableAds) return;  // the master switch holds for app-open ads too
    if (IsAdAvailable()) {
        for (auto& cb : ShowFailCallback)
            if (cb) cb();
        return;
    }
    admob::AdRequest request;
    // Until the player agreed, app-open requests are non-personalised too.
    if (!acceptConsent) request.AddExtra("npa", "1");
    Log::Info("[Open Ads] adUnit: " + AdUnitIds::ANDROID_OPEN + " - " + AdUnitIds::ANDROID_OPEN_2 + " - " + AdUnitIds::ANDROID_OPEN_3);
    // Index 2 and 3 pick their own units; any other value, normally 1, picks the first.
    const std::string& unit = _adUnitIndex == 2 ? AdUnitIds::ANDROID_OPEN_2 : _adUnitIndex == 3 ? AdUnitIds::ANDROID_OPEN_3 : AdUnitIds::ANDROID_OPEN;
    _loading = true;
    const std::uint64_t generation = _generation;
    admob::AppOpenAd::LoadAd(unit, admob::ScreenOrientation::Portrait, request,
                             [generation](std::shared_ptr<admob::AppOpenAd> loaded, const admob::AdError* error) {
                                 // The text is copied out now because the deferred step runs
                                 // later, when the error pointer may no longer be valid.
                                 const std::string message = error ? error->message : "";
                                 admob::MobileAdsEventExecutor::ExecuteInUpdate([generation, loaded, message] {
                                     auto& h = Holder();
                                     if (!h || h->_generation != generation) return;
                                     if (loaded) h->HandleLoaded(loaded, generation);
                                     else h->HandleLoadFailed(message, generation);
                                 });
                             });
}

void AppOpenAdManager::HandleLoaded(std::shared_ptr<admob::AppOpenAd> loaded, std::uint64_t) {
    _loading = false;
    ad = std::move(loaded);
    loadTime = Now();
}

// Walks the slots: a failure on 1 tries 2, then 3, and a failure on 3 sets the index back to 1 and
// stops until someone calls LoadAd again. A success leaves the index alone, so the next load
// starts at the slot that last worked.
void AppOpenAdManager::HandleLoadFailed(const std::string& message, std::uint64_t) {
    _loading = false;
    Log::Info(fmt::format("Failed to load OPEN AD the ad. (reason: {}), adUnit {}", message, _adUnitIndex));
    _adUnitIndex += 1;
    if (_adUnitIndex >= 4) {
        _adUnitIndex = 1;
        return;
    }
    LoadAd();
}

// A call without a fresh ad only requests one. HandleLoaded stores it but does not show it, so it
// takes another call to put it on screen.
void AppOpenAdManager::ShowAdIfAvailable() {
    if (!Consts::GameConfig::Instance().EnableAds) return;
    if (!IsAdAvailable()) {
        LoadAd();
        return;
    }
    if (isShowingAd) return;
    if (Now() - _lastTimeShowAds < Consts::GameConfig::Instance().WaitTimeBetweenShowOpenAd) return;

    const std::uint64_t generation = _generation;
    // Builds a handler from a captureless step. It captures the generation instead of the manager,
    // and looks the manager up again when the step runs, so a reset in between leaves no dangling
    // pointer.
    auto onMain = [generation](void (*step)(AppOpenAdManager&)) {
        return [generation, step] {
            admob::MobileAdsEventExecutor::ExecuteInUpdate([generation, step] {
                auto& h = Holder();
                if (h && h->_generation == generation) step(*h);
            });
        };
    };
    ad->OnAdDidDismissFullScreenContent = onMain([](AppOpenAdManager& m) {
        Log::Info("Closed app open ad");
        // Must come before LoadAd: with a fresh ad still held, LoadAd would take its early return
        // and request nothing.
        m.ad.reset();
        m.isShowingAd = false;
        m.LoadAd();
        for (auto& cb : m.CloseCallback)
            if (cb) cb();
    });
    ad->OnAdFailedToPresentFullScreenContent = [onMain](const admob::AdError&) {
        // The outer lambda exists to swallow the error argument; the trailing call runs the
        // handler that onMain built.
        onMain([](AppOpenAdManager& m) {
            m.ad.reset();
            m.isShowingAd = false;  // a failed show leaves nothing on screen
            m.LoadAd();
            // Reported as a failure, not as a close.
            for (auto& cb : m.ShowFailCallback)
                if (cb) cb();
        })();
    };
    ad->OnAdDidPresentFullScreenContent = onMain([](AppOpenAdManager& m) {
        Log::Info("Displayed app open ad");
        m.isShowingAd = true;
    });
    ad->OnAdDidRecordImpression = onMain([](AppOpenAdManager&) { Log::Info("Recorded ad impression"); });
    // Written out instead of using onMain because the paid value has to travel with the step.
    ad->OnPaidEvent = [generation](const admob::AdValue& value) {
        admob::MobileAdsEventExecutor::ExecuteInUpdate([generation, value] {
            auto& h = Holder();
            if (!h || h->_generation != generation) return;
            Log::Info(fmt::format("Received paid event. (currency: {}, value: {}", value.CurrencyCode, value.Value));
            for (auto& cb : h->PaidCallback)
                if (cb) cb(value);
        });
    };
    // Shown from here on: a second request before the presented step must not show it again.
    isShowingAd = true;
    ad->Show();
    // The gap between shows is counted from this request, not from the close of the ad.
    _lastTimeShowAds = Now();
    for (auto& cb : ShowCallback)
        if (cb) cb();
}
