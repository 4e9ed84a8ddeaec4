#pragma once
// Stand-in for the AppLovin MAX client library: SDK key, user id, test devices, initialisation
// with its event, consent, mute; the banner, interstitial and rewarded units with their events.
// A simulated network answers (sdk/AdSim.h); every event is raised on the ad worker thread, as
// the library delivers them off the game's main thread.
//
// Handlers are set before Init / the first load and left alone afterwards (they are read on
// the worker while the main thread waits for it).
#include <functional>
#include <string>
#include <vector>

namespace applovin {

struct AdInfo {
    std::string AdUnitIdentifier;
    std::string AdFormat;      // "INTER", "REWARDED", "BANNER"
    std::string NetworkName = "AppLovin";
    std::string Placement;
    double Revenue = 0;        // in USD
    std::string ToString() const;
};

struct ErrorInfo {
    int Code = 204;
    std::string Message = "No Fill";
    std::string ToString() const;
};

struct Reward {
    std::string Label = "coins";
    int Amount = 1;
    std::string ToString() const;
};

struct SdkConfiguration {
    bool IsSuccessfullyInitialized = true;
    std::string ToString() const;
};

using AdHandler = std::function<void(const std::string& adUnitId, const AdInfo& info)>;
using ErrorHandler = std::function<void(const std::string& adUnitId, const ErrorInfo& error)>;
using DisplayErrorHandler = std::function<void(const std::string& adUnitId, const ErrorInfo& error, const AdInfo& info)>;
using RewardHandler = std::function<void(const std::string& adUnitId, const Reward& reward, const AdInfo& info)>;

struct MaxSdkCallbacks {
    static inline std::function<void(const SdkConfiguration&)> OnSdkInitializedEvent;
    struct Banner {
        static inline AdHandler OnAdLoadedEvent, OnAdClickedEvent, OnAdRevenuePaidEvent, OnAdExpandedEvent,
            OnAdCollapsedEvent;
        static inline ErrorHandler OnAdLoadFailedEvent;
    };
    struct Interstitial {
        static inline AdHandler OnAdLoadedEvent, OnAdDisplayedEvent, OnAdClickedEvent, OnAdHiddenEvent,
            OnAdRevenuePaidEvent;
        static inline ErrorHandler OnAdLoadFailedEvent;
        static inline DisplayErrorHandler OnAdDisplayFailedEvent;
    };
    struct Rewarded {
        static inline AdHandler OnAdLoadedEvent, OnAdDisplayedEvent, OnAdClickedEvent, OnAdHiddenEvent,
            OnAdRevenuePaidEvent;
        static inline ErrorHandler OnAdLoadFailedEvent;
        static inline DisplayErrorHandler OnAdDisplayFailedEvent;
        static inline RewardHandler OnAdReceivedRewardEvent;
    };
    /// Every handler unset (tests).
    static void Clear();
};

enum class BannerPosition { TopCenter, BottomCenter };

class MaxSdk {
public:
    static void SetSdkKey(const std::string& key);
    static void SetUserId(const std::string& userId);
    static void SetTestDeviceAdvertisingIdentifiers(const std::vector<std::string>& ids);
    /// Raises OnSdkInitializedEvent on the worker after the configured latency.
    static void InitializeSdk();
    static bool IsInitialized();
    static void SetHasUserConsent(bool consent);
    static void SetMuted(bool muted);
    static bool IsMuted();

    static void CreateBanner(const std::string& adUnitId, BannerPosition position);
    static void SetBannerWidth(const std::string& adUnitId, float width);
    static void SetBannerBackgroundColor(const std::string& adUnitId, unsigned rgba);
    static void ShowBanner(const std::string& adUnitId);
    static void HideBanner(const std::string& adUnitId);
    static void DestroyBanner(const std::string& adUnitId);

    static void LoadInterstitial(const std::string& adUnitId);
    static bool IsInterstitialReady(const std::string& adUnitId);
    static void ShowInterstitial(const std::string& adUnitId);

    static void LoadRewardedAd(const std::string& adUnitId);
    static bool IsRewardedAdReady(const std::string& adUnitId);
    static void ShowRewardedAd(const std::string& adUnitId);

    /// Back to a fresh process (tests).
    static void Reset();
};

}  // namespace applovin
