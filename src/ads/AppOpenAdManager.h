#pragma once
// App-open ads (cold start and return from the background), created on first use. Three unit
// slots are tried in turn when a load fails; a held ad expires 4 hours after it loaded; two
// shows are at least GameConfig::WaitTimeBetweenShowOpenAd seconds apart. Every client event continues on the
// main thread. Gaps are measured on the engine clock's monotonic count.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sdk/admob/MobileAds.h"

class AppOpenAdManager {
public:
    static constexpr double kExpirySeconds = 4 * 3600;

    static AppOpenAdManager& Instance();
    /// A fresh manager (tests run many "processes" in one).
    static void ResetInstance();

    bool IsAdAvailable() const;
    void LoadAd();
    void ShowAdIfAvailable();

    bool isShowingAd = false;
    /// The player agreed to personalised ads; without it requests carry "npa" = "1".
    bool acceptConsent = false;
    std::vector<std::function<void()>> ShowCallback, CloseCallback, ShowFailCallback;
    std::vector<std::function<void(const admob::AdValue&)>> PaidCallback;

    int adUnitIndex() const { return _adUnitIndex; }
    bool loading() const { return _loading; }
    /// Seconds since the held ad loaded (negative when none is held).
    double heldFor() const;

private:
    void HandleLoaded(std::shared_ptr<admob::AppOpenAd> ad, std::uint64_t generation);
    void HandleLoadFailed(const std::string& message, std::uint64_t generation);

    std::shared_ptr<admob::AppOpenAd> ad;
    double loadTime = 0;
    double _lastTimeShowAds = -1e300;  // never
    int _adUnitIndex = 1;
    bool _loading = false;
    std::uint64_t _generation = 0;  // answers of a manager that was reset are dropped
};
