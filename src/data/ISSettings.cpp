/*
 * Loads the integration settings from a JSON asset and serves them through static accessors. The
 * first accessor call goes through OrEmpty() to Get(), which reads the asset, has FromJson() turn
 * it into one ISSettings object and caches that object for later calls. When no usable asset
 * exists, the accessors answer from a default-constructed object, so callers need no null check.
 * Unload() drops the cache, and the next access reads the asset again.
 */
#include "data/ISSettings.h"

#include "data/JsonFields.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace IntegrationSettings {

// Owns the loaded settings. It is null before the first load, after a failed load and after
// Unload(); _triedLoad tells the failed case from the other two.
std::unique_ptr<ISSettings> ISSettings::_Settings;
// Remembers that a load was attempted, whatever its outcome. Without it, a missing asset would be
// looked up again, and the error logged again, on each accessor call.
bool ISSettings::_triedLoad = false;

// Returns the cached settings, or null when the asset could not be used. Callers that must tell a
// missing asset from default values need this method, because the accessors hide the difference.
const ISSettings* ISSettings::Get() {
    if (!_Settings && !_triedLoad) {
        // Set before the load so that a failure counts as an attempt too. After one failure, later
        // calls skip this block and return null until Unload() clears the flag.
        _triedLoad = true;
        auto json = engine::Resources::LoadJson(kResourcePath);
        // A document that parses but is, for example, an array is treated like a missing file:
        // nothing is cached and the error is logged.
        if (json && json->is_object()) _Settings = std::make_unique<ISSettings>(FromJson(*json));
        else engine::Log::Error(std::string("The settings asset ") + kResourcePath + " is missing or not a JSON object");
    }
    return _Settings.get();
}

// Both members have to be cleared together. If only the object were released, _triedLoad would
// still be true and Get() would keep returning null. References handed out by the accessors point
// into the released object, so they must not be kept across this call.
void ISSettings::Unload() {
    _Settings.reset();
    _triedLoad = false;
}

// Gives the accessors an object to read in all cases. The fallback is static because a reference
// to it, and to strings inside it, leaves the function. Both branches of the conditional are const
// objects of the same type, so the result refers to the original and nothing is copied.
const ISSettings& ISSettings::OrEmpty() {
    static const ISSettings empty;
    const ISSettings* s = Get();
    return s ? *s : empty;
}

// The string accessors return references into the cached object or the static fallback, not
// copies. Copy the value if it has to outlive an Unload().
const std::string& ISSettings::GeneralSettings::PackageNameIOS() { return OrEmpty()._General._PackageNameIOS; }
const std::string& ISSettings::GeneralSettings::LinkPolicy() { return OrEmpty()._General._LinkPolicy; }
const std::string& ISSettings::GeneralSettings::ProbeUrl() { return OrEmpty()._General._ProbeUrl; }
const std::string& ISSettings::GeneralSettings::ProbeMarker() { return OrEmpty()._General._ProbeMarker; }
// The numbers and flags are returned by value, so they stay valid after Unload(). A default
// returned here may mean either that the member was absent or that the whole asset was; Get()
// tells the second case.
int ISSettings::RemoteConfig::LevelStartShowInter() { return OrEmpty()._RemoteConfig._LevelStartShowInter; }
int ISSettings::RemoteConfig::WaitTimeBetweenShowInter() { return OrEmpty()._RemoteConfig._WaitTimeBetweenShowInter; }
int ISSettings::RemoteConfig::WaitTimeAfterShowReward() { return OrEmpty()._RemoteConfig._WaitTimeAfterShowReward; }
int ISSettings::RemoteConfig::WaitTimeBetweenShowOpenAd() { return OrEmpty()._RemoteConfig._WaitTimeBetweenShowOpenAd; }
int ISSettings::RemoteConfig::RateShowRewardInter() { return OrEmpty()._RemoteConfig._RateShowRewardInter; }
int ISSettings::RemoteConfig::FirstLevelShowRate() { return OrEmpty()._RemoteConfig._FirstLevelShowRate; }
int ISSettings::RemoteConfig::NumberLevelBetweenShowRate() { return OrEmpty()._RemoteConfig._NumberLevelBetweenShowRate; }
int ISSettings::RemoteConfig::LevelForTutorial() { return OrEmpty()._RemoteConfig._LevelForTutorial; }
bool ISSettings::RemoteConfig::EnableGDPR() { return OrEmpty()._RemoteConfig._EnableGDPR; }
bool ISSettings::RemoteConfig::ShowInterWhenClickButton() { return OrEmpty()._RemoteConfig._ShowInterWhenClickButton; }
// Each platform has its own accessor, and nothing here picks one by the running platform; that
// choice belongs to the caller.
const std::string& ISSettings::AdConfig::AndroidBanner() { return OrEmpty()._AdConfig._AndroidBanner; }
const std::string& ISSettings::AdConfig::IOSBanner() { return OrEmpty()._AdConfig._IOSBanner; }
const std::string& ISSettings::AdConfig::AndroidInter() { return OrEmpty()._AdConfig._AndroidInter; }
const std::string& ISSettings::AdConfig::IOSInter() { return OrEmpty()._AdConfig._IOSInter; }
const std::string& ISSettings::AdConfig::AndroidReward() { return OrEmpty()._AdConfig._AndroidReward; }
const std::string& ISSettings::AdConfig::IOSReward() { return OrEmpty()._AdConfig._IOSReward; }
const std::string& ISSettings::AdConfig::AndroidRewardInter() { return OrEmpty()._AdConfig._AndroidRewardInter; }
const std::string& ISSettings::AdConfig::IOSRewardInter() { return OrEmpty()._AdConfig._IOSRewardInter; }
const std::string& ISSettings::AdConfig::AndroidOpenAd() { return OrEmpty()._AdConfig._AndroidOpenAd; }
const std::string& ISSettings::AdConfig::AndroidOpenAd2() { return OrEmpty()._AdConfig._AndroidOpenAd2; }
const std::string& ISSettings::AdConfig::AndroidOpenAd3() { return OrEmpty()._AdConfig._AndroidOpenAd3; }
const std::string& ISSettings::AdConfig::IOSOpenAd() { return OrEmpty()._AdConfig._IOSOpenAd; }
const std::string& ISSettings::AdConfig::IOSOpenAd2() { return OrEmpty()._AdConfig._IOSOpenAd2; }
const std::string& ISSettings::AdConfig::IOSOpenAd3() { return OrEmpty()._AdConfig._IOSOpenAd3; }
const std::string& ISSettings::AdConfig::MaxAndroidAppId() { return OrEmpty()._AdConfig._MaxAndroidAppId; }
const std::string& ISSettings::AdConfig::MaxIOSAppId() { return OrEmpty()._AdConfig._MaxIOSAppId; }
const std::string& ISSettings::AdConfig::MaxAndroidBanner() { return OrEmpty()._AdConfig._MaxAndroidBanner; }
const std::string& ISSettings::AdConfig::MaxIOSBanner() { return OrEmpty()._AdConfig._MaxIOSBanner; }
const std::string& ISSettings::AdConfig::MaxAndroidInter() { return OrEmpty()._AdConfig._MaxAndroidInter; }
const std::string& ISSettings::AdConfig::MaxIOSInter() { return OrEmpty()._AdConfig._MaxIOSInter; }
const std::string& ISSettings::AdConfig::MaxAndroidReward() { return OrEmpty()._AdConfig._MaxAndroidReward; }
const std::string& ISSettings::AdConfig::MaxIOSReward() { return OrEmpty()._AdConfig._MaxIOSReward; }
// Calling one of these can itself trigger the first load, and so may log an error when the asset
// is missing.
bool ISSettings::Debugging::EnableDebug() { return OrEmpty()._Debugging._EnableDebug; }
bool ISSettings::Debugging::EnableButtonDebug() { return OrEmpty()._Debugging._EnableButtonDebug; }
bool ISSettings::Debugging::EnableDebugLog() { return OrEmpty()._Debugging._EnableDebugLog; }
bool ISSettings::Debugging::EnableFPS() { return OrEmpty()._Debugging._EnableFPS; }

// Starts from a default-constructed object and fills it section by section. Problems are collected
// instead of stopping the read, so one bad section does not prevent the others from being read.
// The string passed to each Read call is the stored name in the asset, so renaming a C++ member
// must leave that string alone.
ISSettings ISSettings::FromJson(const engine::Json& json) {
    ISSettings s;
    json_fields::Problems p;
    // Stands in for an absent or malformed section, so the reads below run unchanged without a
    // separate check for each section.
    static const engine::Json kEmpty = engine::Json::object();
    // Finds a top-level section. An absent one is accepted silently, while one of the wrong type
    // is also reported: for {"_RemoteConfig": 5} the list gains the text member "_RemoteConfig" is
    // not an object, and the reads then work on the empty object. The explicit reference return
    // type avoids copying the section.
    auto section = [&](const char* name) -> const engine::Json& {
        auto it = json.find(name);
        if (it == json.end()) return kEmpty;
        if (!it->is_object()) {
            p.push_back(std::string("member \"") + name + "\" is not an object");
            return kEmpty;
        }
        return *it;
    };
    const engine::Json& g = section("_General");
    json_fields::Read(g, "_PackageNameIOS", s._General._PackageNameIOS, p);
    json_fields::Read(g, "_LinkPolicy", s._General._LinkPolicy, p);
    json_fields::Read(g, "_ProbeUrl", s._General._ProbeUrl, p);
    json_fields::Read(g, "_ProbeMarker", s._General._ProbeMarker, p);
    const engine::Json& r = section("_RemoteConfig");
    json_fields::Read(r, "_LevelStartShowInter", s._RemoteConfig._LevelStartShowInter, p);
    json_fields::Read(r, "_WaitTimeBetweenShowInter", s._RemoteConfig._WaitTimeBetweenShowInter, p);
    json_fields::Read(r, "_WaitTimeAfterShowReward", s._RemoteConfig._WaitTimeAfterShowReward, p);
    json_fields::Read(r, "_WaitTimeBetweenShowOpenAd", s._RemoteConfig._WaitTimeBetweenShowOpenAd, p);
    json_fields::Read(r, "_RateShowRewardInter", s._RemoteConfig._RateShowRewardInter, p);
    json_fields::Read(r, "_FirstLevelShowRate", s._RemoteConfig._FirstLevelShowRate, p);
    json_fields::Read(r, "_NumberLevelBetweenShowRate", s._RemoteConfig._NumberLevelBetweenShowRate, p);
    json_fields::Read(r, "_LevelForTutorial", s._RemoteConfig._LevelForTutorial, p);
    json_fields::Read(r, "_EnableGDPR", s._RemoteConfig._EnableGDPR, p);
    json_fields::Read(r, "_ShowInterWhenClickButton", s._RemoteConfig._ShowInterWhenClickButton, p);
    // A new ad unit needs a member, an accessor and a read here; without the read, the accessor
    // would keep returning the member's default.
    const engine::Json& a = section("_AdConfig");
    json_fields::Read(a, "_AndroidBanner", s._AdConfig._AndroidBanner, p);
    json_fields::Read(a, "_IOSBanner", s._AdConfig._IOSBanner, p);
    json_fields::Read(a, "_AndroidInter", s._AdConfig._AndroidInter, p);
    json_fields::Read(a, "_IOSInter", s._AdConfig._IOSInter, p);
    json_fields::Read(a, "_AndroidReward", s._AdConfig._AndroidReward, p);
    json_fields::Read(a, "_IOSReward", s._AdConfig._IOSReward, p);
    json_fields::Read(a, "_AndroidRewardInter", s._AdConfig._AndroidRewardInter, p);
    json_fields::Read(a, "_IOSRewardInter", s._AdConfig._IOSRewardInter, p);
    json_fields::Read(a, "_AndroidOpenAd", s._AdConfig._AndroidOpenAd, p);
    json_fields::Read(a, "_AndroidOpenAd2", s._AdConfig._AndroidOpenAd2, p);
    json_fields::Read(a, "_AndroidOpenAd3", s._AdConfig._AndroidOpenAd3, p);
    json_fields::Read(a, "_IOSOpenAd", s._AdConfig._IOSOpenAd, p);
    json_fields::Read(a, "_IOSOpenAd2", s._AdConfig._IOSOpenAd2, p);
    json_fields::Read(a, "_IOSOpenAd3", s._AdConfig._IOSOpenAd3, p);
    json_fields::Read(a, "_MaxAndroidAppId", s._AdConfig._MaxAndroidAppId, p);
    json_fields::Read(a, "_MaxIOSAppId", s._AdConfig._MaxIOSAppId, p);
    json_fields::Read(a, "_MaxAndroidBanner", s._AdConfig._MaxAndroidBanner, p);
    json_fields::Read(a, "_MaxIOSBanner", s._AdConfig._MaxIOSBanner, p);
    json_fields::Read(a, "_MaxAndroidInter", s._AdConfig._MaxAndroidInter, p);
    json_fields::Read(a, "_MaxIOSInter", s._AdConfig._MaxIOSInter, p);
    json_fields::Read(a, "_MaxAndroidReward", s._AdConfig._MaxAndroidReward, p);
    json_fields::Read(a, "_MaxIOSReward", s._AdConfig._MaxIOSReward, p);
    const engine::Json& d = section("_Debugging");
    json_fields::Read(d, "_EnableDebug", s._Debugging._EnableDebug, p);
    json_fields::Read(d, "_EnableButtonDebug", s._Debugging._EnableButtonDebug, p);
    json_fields::Read(d, "_EnableDebugLog", s._Debugging._EnableDebugLog, p);
    json_fields::Read(d, "_EnableFPS", s._Debugging._EnableFPS, p);
    // Reported together once all sections have been read, as warnings, because the object is still
    // returned and used.
    for (const auto& problem : p) engine::Log::Warning(std::string("Settings asset: ") + problem);
    return s;
}

}  // namespace IntegrationSettings
