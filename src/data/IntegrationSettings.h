#pragma once
// The integration settings asset, packaged as "IntegrationSettings.ISSettings" (a stored
// name that stays): ad unit ids, links, ad and rating frequencies, debug switches. Chosen at build time;
// IntegrationSettingManager copies it into IntegrationValues and AdUnitIds at start.
#include <memory>
#include <string>

#include "engine/core/Json.h"

namespace IntegrationSettings {

class SettingsAsset {
public:
    struct GeneralSettings {
        std::string _PackageNameIOS;
        std::string _LinkPolicy;
        /// The store page a desktop opens (the mobile build's is the market link).
        std::string _StoreUrl;
        // The connection probe: a plain-HTTP page and a text found in its first 80 characters.
        std::string _ProbeUrl;
        std::string _ProbeMarker;
        // The cross-promotion server's base address (https).
        std::string _CrossPromoServerUrl;

        static const std::string& PackageNameIOS();
        static const std::string& LinkPolicy();
        static const std::string& StoreUrl();
        static const std::string& ProbeUrl();
        static const std::string& ProbeMarker();
        static const std::string& CrossPromoServerUrl();
    };
    struct RemoteConfig {
        int _LevelStartShowInter = 0;
        int _WaitTimeBetweenShowInter = 0;
        int _WaitTimeAfterShowReward = 0;
        int _WaitTimeBetweenShowOpenAd = 0;
        int _RateShowRewardInter = 0;
        int _FirstLevelShowRate = 0;
        int _NumberLevelBetweenShowRate = 0;
        int _LevelForTutorial = 0;
        bool _EnableGDPR = false;
        bool _ShowInterWhenClickButton = false;

        static int LevelStartShowInter();
        static int WaitTimeBetweenShowInter();
        static int WaitTimeAfterShowReward();
        static int WaitTimeBetweenShowOpenAd();
        static int RateShowRewardInter();
        static int FirstLevelShowRate();
        static int NumberLevelBetweenShowRate();
        static int LevelForTutorial();
        static bool EnableGDPR();
        static bool ShowInterWhenClickButton();
    };
    struct AdConfig {
        std::string _AndroidBanner, _IOSBanner, _AndroidInter, _IOSInter, _AndroidReward, _IOSReward,
            _AndroidRewardInter, _IOSRewardInter, _AndroidOpenAd, _AndroidOpenAd2, _AndroidOpenAd3, _IOSOpenAd,
            _IOSOpenAd2, _IOSOpenAd3, _MaxAndroidAppId, _MaxIOSAppId, _MaxAndroidBanner, _MaxIOSBanner,
            _MaxAndroidInter, _MaxIOSInter, _MaxAndroidReward, _MaxIOSReward;
        // The AppLovin MAX session's user id and the advertising ids of test devices (comma
        // separated); both empty in a build for players.
        std::string _MaxUserId, _MaxTestDevices;

        static const std::string& AndroidBanner();
        static const std::string& IOSBanner();
        static const std::string& AndroidInter();
        static const std::string& IOSInter();
        static const std::string& AndroidReward();
        static const std::string& IOSReward();
        static const std::string& AndroidRewardInter();
        static const std::string& IOSRewardInter();
        static const std::string& AndroidOpenAd();
        static const std::string& AndroidOpenAd2();
        static const std::string& AndroidOpenAd3();
        static const std::string& IOSOpenAd();
        static const std::string& IOSOpenAd2();
        static const std::string& IOSOpenAd3();
        static const std::string& MaxAndroidAppId();
        static const std::string& MaxIOSAppId();
        static const std::string& MaxAndroidBanner();
        static const std::string& MaxIOSBanner();
        static const std::string& MaxAndroidInter();
        static const std::string& MaxIOSInter();
        static const std::string& MaxAndroidReward();
        static const std::string& MaxIOSReward();
    };
    struct Debugging {
        bool _EnableDebug = false;
        bool _EnableButtonDebug = false;
        bool _EnableDebugLog = false;
        bool _EnableFPS = false;

        static bool EnableDebug();
        static bool EnableButtonDebug();
        static bool EnableDebugLog();
        static bool EnableFPS();
    };

    GeneralSettings _General;
    RemoteConfig _RemoteConfig;
    AdConfig _AdConfig;
    Debugging _Debugging;

    /// The resource path of the asset.
    static constexpr const char* kResourcePath = "IntegrationSettings.ISSettings";
    /// The asset, loaded on the first call; null (with an error logged) when it is missing or not
    /// a JSON object. The class-wide properties then read empty values.
    static const SettingsAsset* Get();
    /// Forgets the loaded asset; the next Get() loads it again.
    static void Unload();

    /// Unknown members are ignored; a member of the wrong type keeps its default (with a warning).
    static SettingsAsset FromJson(const engine::Json& json);
    /// The asset's JSON, sections and members in declared order.
    engine::Json ToJson() const;

private:
    /// The asset's sections and members in stored order.
    static auto Fields();
    static const SettingsAsset& OrEmpty();
    static std::unique_ptr<SettingsAsset> _Settings;
    static bool _triedLoad;
};

}  // namespace IntegrationSettings
