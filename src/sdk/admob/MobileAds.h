#pragma once
// Stand-in for the AdMob client library: initialisation, requests with extras, the banner,
// interstitial, rewarded, rewarded interstitial and app-open formats, paid events, the consent
// setters of the mediated networks and the main-thread executor. A simulated network answers
// (sdk/AdSim.h): every event handler below is called on the ad worker thread, as the real
// library calls them off the game's main thread; MobileAdsEventExecutor brings work back.
//
// Ad objects are shared: a callback that comes due after the game dropped its ad object finds
// it gone and is not delivered.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace admob {

struct AdRequest {
    /// Network extras in the order added ("npa" = "1" asks for non-personalised ads).
    std::vector<std::pair<std::string, std::string>> extras;
    AdRequest& AddExtra(std::string key, std::string value) {
        extras.emplace_back(std::move(key), std::move(value));
        return *this;
    }
};

struct AdError {
    int code = 3;
    std::string message = "No fill.";
};

enum class Precision { Unknown = 0, Estimated, PublisherProvided, Precise };
const char* ToString(Precision p);

struct AdValue {
    std::int64_t Value = 0;  // micros of the currency
    Precision precision = Precision::Unknown;
    std::string CurrencyCode;
};

struct ResponseInfo {
    std::string MediationAdapterClassName;
};

struct Reward {
    std::string Type = "coins";
    double Amount = 1;
};

struct InitializationStatus {
    std::map<std::string, std::string> adapterStates;
};

class MobileAds {
public:
    /// Starts initialisation; `done` runs on the ad worker after the configured latency.
    static void Initialize(std::function<void(const InitializationStatus&)> done);
    static bool initialized();
    /// Back to a fresh process (tests).
    static void Reset();
};

/// The library's executor of work on the main thread (at the sim's next frame step).
class MobileAdsEventExecutor {
public:
    static void ExecuteInUpdate(std::function<void()> action);
};

enum class AdPosition { Top, Bottom };
struct AdSize {
    int width = 320, height = 50;
    /// The anchored adaptive size for the current orientation at that width (dp).
    static AdSize CurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int width);
    static constexpr int FullWidth = -1;
};

class BannerView : public std::enable_shared_from_this<BannerView> {
public:
    static std::shared_ptr<BannerView> Create(std::string adUnitId, AdSize size, AdPosition position);
    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    void Destroy();
    float GetHeightInPixels() const;
    ResponseInfo GetResponseInfo() const;
    const std::string& adUnitId() const { return unitId_; }

    std::function<void()> OnAdLoaded;
    std::function<void(const AdError&)> OnAdFailedToLoad;
    std::function<void()> OnAdOpening;
    std::function<void(const AdValue&)> OnPaidEvent;

private:
    std::string unitId_;
    std::atomic<bool> loaded_{false};
    std::atomic<bool> destroyed_{false};
    bool visible_ = false;
};

class InterstitialAd : public std::enable_shared_from_this<InterstitialAd> {
public:
    static std::shared_ptr<InterstitialAd> Create(std::string adUnitId);
    void LoadAd(const AdRequest& request);
    bool IsLoaded() const { return loaded_; }
    void Show();
    void Destroy();
    ResponseInfo GetResponseInfo() const;

    std::function<void()> OnAdLoaded;
    std::function<void(const AdError&)> OnAdFailedToLoad;
    std::function<void()> OnAdOpening;
    std::function<void(const AdError&)> OnAdFailedToShow;
    std::function<void()> OnAdClosed;
    std::function<void(const AdValue&)> OnPaidEvent;

private:
    std::string unitId_;
    std::atomic<bool> loaded_{false};
    std::atomic<bool> destroyed_{false};
    bool shown_ = false;
};

class RewardedAd : public std::enable_shared_from_this<RewardedAd> {
public:
    static std::shared_ptr<RewardedAd> Create(std::string adUnitId);
    void LoadAd(const AdRequest& request);
    bool IsLoaded() const { return loaded_; }
    void Show();
    ResponseInfo GetResponseInfo() const;

    std::function<void()> OnAdLoaded;
    std::function<void(const AdError&)> OnAdFailedToLoad;
    std::function<void()> OnAdOpening;
    std::function<void(const AdError&)> OnAdFailedToShow;
    std::function<void()> OnAdClosed;
    std::function<void(const Reward&)> OnUserEarnedReward;
    std::function<void(const AdValue&)> OnPaidEvent;

private:
    std::string unitId_;
    std::atomic<bool> loaded_{false};
    bool shown_ = false;
};

class RewardedInterstitialAd : public std::enable_shared_from_this<RewardedInterstitialAd> {
public:
    using LoadCallback = std::function<void(std::shared_ptr<RewardedInterstitialAd> ad, const AdError* error)>;
    /// The completion runs on the ad worker with the ad, or with an error.
    static void LoadAd(std::string adUnitId, const AdRequest& request, LoadCallback done);
    void Show(std::function<void(const Reward&)> onReward);
    ResponseInfo GetResponseInfo() const;

    std::function<void()> OnAdDidPresentFullScreenContent;
    std::function<void()> OnAdDidDismissFullScreenContent;
    std::function<void(const AdError&)> OnAdFailedToPresentFullScreenContent;
    std::function<void(const AdValue&)> OnPaidEvent;

private:
    std::string unitId_;
    bool shown_ = false;
};

enum class ScreenOrientation { Portrait, Landscape };

class AppOpenAd : public std::enable_shared_from_this<AppOpenAd> {
public:
    using LoadCallback = std::function<void(std::shared_ptr<AppOpenAd> ad, const AdError* error)>;
    static void LoadAd(std::string adUnitId, ScreenOrientation orientation, const AdRequest& request, LoadCallback done);
    void Show();
    const std::string& adUnitId() const { return unitId_; }

    std::function<void()> OnAdDidDismissFullScreenContent;
    std::function<void(const AdError&)> OnAdFailedToPresentFullScreenContent;
    std::function<void()> OnAdDidPresentFullScreenContent;
    std::function<void()> OnAdDidRecordImpression;
    std::function<void(const AdValue&)> OnPaidEvent;

private:
    std::string unitId_;
    bool shown_ = false;
};

/// Consent setters of the mediated networks; each call is recorded as a "consent" event.
namespace mediation {
void SetConsentMetadata(const std::string& key, bool value);
void AppLovinSetHasUserConsent(bool consent);
void IronSourceSetConsent(bool consent);
void InMobiUpdateGDPRConsent(const std::vector<std::pair<std::string, std::string>>& consent);
void AdColonySetGDPRRequired(bool required);
void AdColonySetGDPRConsentString(const std::string& consent);
void TapjoySetUserConsent(const std::string& consent);
void TapjoySubjectToGDPR(bool subject);
void FyberSetGDPRConsent(bool consent);
enum class VungleConsent { Accepted, Denied };
void VungleUpdateConsentStatus(VungleConsent status);
}  // namespace mediation

}  // namespace admob
