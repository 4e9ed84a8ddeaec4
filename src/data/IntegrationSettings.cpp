/*
 * Holds the integration settings as one SettingsAsset object, loaded from a JSON asset on first
 * use and read through static accessors. The accessors go through OrEmpty() to Get(), which loads
 * and caches the object, or fall back to a default-constructed one when the asset is unusable.
 * Fields() is the single table that ties stored names to members, and both FromJson() and ToJson()
 * work from it. IntegrationSettingManager copies most of these values into the holders used
 * elsewhere.
 */
#include "data/IntegrationSettings.h"

#include "data/RecordFields.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace IntegrationSettings {

// Owned here for the whole program and replaced only through Get() and Unload(). Callers receive
// const access, so the loaded values cannot be edited in place.
std::unique_ptr<SettingsAsset> SettingsAsset::_Settings;
// Separates "not loaded yet" from "tried and failed", which both leave _Settings null.
bool SettingsAsset::_triedLoad = false;

// Loads at most once between two Unload() calls. IntegrationSettingManager tests the result for
// null before copying, because a missing asset must not overwrite its holders with defaults.
const SettingsAsset* SettingsAsset::Get() {
    if (!_Settings && !_triedLoad) {
        // Marking the attempt before its result is known means a missing asset is logged once, not
        // on each access.
        _triedLoad = true;
        auto json = engine::Resources::LoadJson(kResourcePath);
        // The null test has to come first, since the JSON value is dereferenced by the second
        // test. A top-level value that is not an object, such as a list, counts as a failed load.
        if (json && json->is_object()) _Settings = std::make_unique<SettingsAsset>(FromJson(*json));
        else engine::Log::Error(std::string("The settings asset ") + kResourcePath + " is missing or not a JSON object");
    }
    return _Settings.get();
}

// Returns to the state before the first load, so the next access reads the asset again. Pointers
// from Get() and string references from the accessors become invalid here when they point into the
// loaded object.
void SettingsAsset::Unload() {
    _Settings.reset();
    _triedLoad = false;
}

// Turns the null of a failed load into a shared default object, which lets each accessor be a
// single expression. That object is built once and never changes, so references into it stay valid
// across Unload().
const SettingsAsset& SettingsAsset::OrEmpty() {
    static const SettingsAsset empty;
    const SettingsAsset* s = Get();
    return s ? *s : empty;
}

// These return references, so a caller that stores the text beyond an Unload() needs its own copy.
const std::string& SettingsAsset::GeneralSettings::PackageNameIOS() { return OrEmpty()._General._PackageNameIOS; }
const std::string& SettingsAsset::GeneralSettings::LinkPolicy() { return OrEmpty()._General._LinkPolicy; }
const std::string& SettingsAsset::GeneralSettings::StoreUrl() { return OrEmpty()._General._StoreUrl; }
const std::string& SettingsAsset::GeneralSettings::ProbeUrl() { return OrEmpty()._General._ProbeUrl; }
const std::string& SettingsAsset::GeneralSettings::ProbeMarker() { return OrEmpty()._General._ProbeMarker; }
const std::string& SettingsAsset::GeneralSettings::CrossPromoServerUrl() { return OrEmpty()._General._CrossPromoServerUrl; }
// InitRemoteConfig() copies several of these into GameConfig under slightly different names; this
// one becomes LevelStartForShowInterAd, and WaitTimeAfterShowReward becomes
// WaitTimeAfterShowVideoAd.
int SettingsAsset::RemoteConfig::LevelStartShowInter() { return OrEmpty()._RemoteConfig._LevelStartShowInter; }
int SettingsAsset::RemoteConfig::WaitTimeBetweenShowInter() { return OrEmpty()._RemoteConfig._WaitTimeBetweenShowInter; }
int SettingsAsset::RemoteConfig::WaitTimeAfterShowReward() { return OrEmpty()._RemoteConfig._WaitTimeAfterShowReward; }
int SettingsAsset::RemoteConfig::WaitTimeBetweenShowOpenAd() { return OrEmpty()._RemoteConfig._WaitTimeBetweenShowOpenAd; }
int SettingsAsset::RemoteConfig::RateShowRewardInter() { return OrEmpty()._RemoteConfig._RateShowRewardInter; }
int SettingsAsset::RemoteConfig::FirstLevelShowRate() { return OrEmpty()._RemoteConfig._FirstLevelShowRate; }
int SettingsAsset::RemoteConfig::NumberLevelBetweenShowRate() { return OrEmpty()._RemoteConfig._NumberLevelBetweenShowRate; }
int SettingsAsset::RemoteConfig::LevelForTutorial() { return OrEmpty()._RemoteConfig._LevelForTutorial; }
bool SettingsAsset::RemoteConfig::EnableGDPR() { return OrEmpty()._RemoteConfig._EnableGDPR; }
// InitRemoteConfig() does not copy this flag. The GameConfig member of the same name is a separate
// value, grouped there with the build switches.
bool SettingsAsset::RemoteConfig::ShowInterWhenClickButton() { return OrEmpty()._RemoteConfig._ShowInterWhenClickButton; }
// Android and iOS ids sit side by side and are both loaded on either platform; choosing between
// them is left to the code that uses them.
const std::string& SettingsAsset::AdConfig::AndroidBanner() { return OrEmpty()._AdConfig._AndroidBanner; }
const std::string& SettingsAsset::AdConfig::IOSBanner() { return OrEmpty()._AdConfig._IOSBanner; }
const std::string& SettingsAsset::AdConfig::AndroidInter() { return OrEmpty()._AdConfig._AndroidInter; }
const std::string& SettingsAsset::AdConfig::IOSInter() { return OrEmpty()._AdConfig._IOSInter; }
const std::string& SettingsAsset::AdConfig::AndroidReward() { return OrEmpty()._AdConfig._AndroidReward; }
const std::string& SettingsAsset::AdConfig::IOSReward() { return OrEmpty()._AdConfig._IOSReward; }
const std::string& SettingsAsset::AdConfig::AndroidRewardInter() { return OrEmpty()._AdConfig._AndroidRewardInter; }
const std::string& SettingsAsset::AdConfig::IOSRewardInter() { return OrEmpty()._AdConfig._IOSRewardInter; }
const std::string& SettingsAsset::AdConfig::AndroidOpenAd() { return OrEmpty()._AdConfig._AndroidOpenAd; }
const std::string& SettingsAsset::AdConfig::AndroidOpenAd2() { return OrEmpty()._AdConfig._AndroidOpenAd2; }
const std::string& SettingsAsset::AdConfig::AndroidOpenAd3() { return OrEmpty()._AdConfig._AndroidOpenAd3; }
const std::string& SettingsAsset::AdConfig::IOSOpenAd() { return OrEmpty()._AdConfig._IOSOpenAd; }
const std::string& SettingsAsset::AdConfig::IOSOpenAd2() { return OrEmpty()._AdConfig._IOSOpenAd2; }
const std::string& SettingsAsset::AdConfig::IOSOpenAd3() { return OrEmpty()._AdConfig._IOSOpenAd3; }
const std::string& SettingsAsset::AdConfig::MaxAndroidAppId() { return OrEmpty()._AdConfig._MaxAndroidAppId; }
const std::string& SettingsAsset::AdConfig::MaxIOSAppId() { return OrEmpty()._AdConfig._MaxIOSAppId; }
const std::string& SettingsAsset::AdConfig::MaxAndroidBanner() { return OrEmpty()._AdConfig._MaxAndroidBanner; }
const std::string& SettingsAsset::AdConfig::MaxIOSBanner() { return OrEmpty()._AdConfig._MaxIOSBanner; }
const std::string& SettingsAsset::AdConfig::MaxAndroidInter() { return OrEmpty()._AdConfig._MaxAndroidInter; }
const std::string& SettingsAsset::AdConfig::MaxIOSInter() { return OrEmpty()._AdConfig._MaxIOSInter; }
const std::string& SettingsAsset::AdConfig::MaxAndroidReward() { return OrEmpty()._AdConfig._MaxAndroidReward; }
const std::string& SettingsAsset::AdConfig::MaxIOSReward() { return OrEmpty()._AdConfig._MaxIOSReward; }
// Copied into IntegrationValues::Debugging by InitRemoteConfig(), so code reading that holder sees
// the values as they were at that moment.
bool SettingsAsset::Debugging::EnableDebug() { return OrEmpty()._Debugging._EnableDebug; }
bool SettingsAsset::Debugging::EnableButtonDebug() { return OrEmpty()._Debugging._EnableButtonDebug; }
bool SettingsAsset::Debugging::EnableDebugLog() { return OrEmpty()._Debugging._EnableDebugLog; }
bool SettingsAsset::Debugging::EnableFPS() { return OrEmpty()._Debugging._EnableFPS; }

// Describes the asset's layout as nested tuples of sections and fields. The return type is
// deduced, so this definition has to stay above FromJson() and ToJson(), which call it; the
// compiler cannot use the function before it has seen the body.
auto SettingsAsset::Fields() {
    using record_fields::Field;
    using record_fields::Section;
    using G = GeneralSettings;
    using R = RemoteConfig;
    using A = AdConfig;
    using D = Debugging;
    // Each Section pairs a stored name with a pointer to a member of SettingsAsset, and each Field
    // pairs a stored name with a pointer to a member of that section's struct. To add a setting,
    // declare the member and list it here once; reading and writing then both cover it. The
    // strings are the names in the asset, so changing one makes existing files stop matching,
    // whereas a C++ member can be renamed freely if its pointer is updated.
    return std::tuple{
        Section{"_General", &SettingsAsset::_General, std::tuple{
            Field{"_PackageNameIOS", &G::_PackageNameIOS},
            Field{"_LinkPolicy", &G::_LinkPolicy},
            Field{"_StoreUrl", &G::_StoreUrl},
            Field{"_ProbeUrl", &G::_ProbeUrl},
            Field{"_ProbeMarker", &G::_ProbeMarker},
            Field{"_CrossPromoServerUrl", &G::_CrossPromoServerUrl},
        }},
        Section{"_RemoteConfig", &SettingsAsset::_RemoteConfig, std::tuple{
            Field{"_LevelStartShowInter", &R::_LevelStartShowInter},
            Field{"_WaitTimeBetweenShowInter", &R::_WaitTimeBetweenShowInter},
            Field{"_WaitTimeAfterShowReward", &R::_WaitTimeAfterShowReward},
            Field{"_WaitTimeBetweenShowOpenAd", &R::_WaitTimeBetweenShowOpenAd},
            Field{"_RateShowRewardInter", &R::_RateShowRewardInter},
            Field{"_FirstLevelShowRate", &R::_FirstLevelShowRate},
            Field{"_NumberLevelBetweenShowRate", &R::_NumberLevelBetweenShowRate},
            Field{"_LevelForTutorial", &R::_LevelForTutorial},
            Field{"_EnableGDPR", &R::_EnableGDPR},
            Field{"_ShowInterWhenClickButton", &R::_ShowInterWhenClickButton},
        }},
        Section{"_AdConfig", &SettingsAsset::_AdConfig, std::tuple{
            Field{"_AndroidBanner", &A::_AndroidBanner},
            Field{"_IOSBanner", &A::_IOSBanner},
            Field{"_AndroidInter", &A::_AndroidInter},
            Field{"_IOSInter", &A::_IOSInter},
            Field{"_AndroidReward", &A::_AndroidReward},
            Field{"_IOSReward", &A::_IOSReward},
            Field{"_AndroidRewardInter", &A::_AndroidRewardInter},
            Field{"_IOSRewardInter", &A::_IOSRewardInter},
            Field{"_AndroidOpenAd", &A::_AndroidOpenAd},
            Field{"_AndroidOpenAd2", &A::_AndroidOpenAd2},
            Field{"_AndroidOpenAd3", &A::_AndroidOpenAd3},
            Field{"_IOSOpenAd", &A::_IOSOpenAd},
            Field{"_IOSOpenAd2", &A::_IOSOpenAd2},
            Field{"_IOSOpenAd3", &A::_IOSOpenAd3},
            Field{"_MaxAndroidAppId", &A::_MaxAndroidAppId},
            Field{"_MaxIOSAppId", &A::_MaxIOSAppId},
            Field{"_MaxAndroidBanner", &A::_MaxAndroidBanner},
            Field{"_MaxIOSBanner", &A::_MaxIOSBanner},
            Field{"_MaxAndroidInter", &A::_MaxAndroidInter},
            Field{"_MaxIOSInter", &A::_MaxIOSInter},
            Field{"_MaxAndroidReward", &A::_MaxAndroidReward},
            Field{"_MaxIOSReward", &A::_MaxIOSReward},
            Field{"_MaxUserId", &A::_MaxUserId},
            Field{"_MaxTestDevices", &A::_MaxTestDevices},
        }},
        Section{"_Debugging", &SettingsAsset::_Debugging, std::tuple{
            Field{"_EnableDebug", &D::_EnableDebug},
            Field{"_EnableButtonDebug", &D::_EnableButtonDebug},
            Field{"_EnableDebugLog", &D::_EnableDebugLog},
            Field{"_EnableFPS", &D::_EnableFPS},
        }},
    };
}

// Fills a default-constructed object from the table and logs the problems found as warnings, so a
// partly wrong asset still gives a usable object.
SettingsAsset SettingsAsset::FromJson(const engine::Json& json) {
    SettingsAsset s;
    record_fields::Problems p;
    // Get() has already checked for an object, but a direct caller may not have. Anything else
    // skips the read and returns plain defaults, with no warning logged here.
    if (json.is_object()) record_fields::FromJson(json, s, Fields(), p);
    for (const auto& problem : p) engine::Log::Warning(std::string("Settings asset: ") + problem);
    return s;
}

// Uses the same table as FromJson(), so the names written match the names read.
engine::Json SettingsAsset::ToJson() const { return record_fields::ToJson(*this, Fields()); }

}  // namespace IntegrationSettings
