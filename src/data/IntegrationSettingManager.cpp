#include "data/IntegrationSettingManager.h"

#include "data/ISCONST.h"
#include "data/ISSettings.h"
#include "data/PLUGIN_ID.h"
#include "engine/core/Log.h"

namespace IntegrationSettings {

void IntegrationSettingManager::Start() {
    InitAdmobConfig();
    InitRemoteConfig();
}

void IntegrationSettingManager::InitAdmobConfig() {
    if (!ISSettings::Get()) {
        engine::Log::Error("The settings asset is required; ad unit ids are left empty");
        return;
    }
    using Ad = ISSettings::AdConfig;
    ISCONST::AdmobKey.banner = PLUGIN_ID::ANDROID_BANNER = Ad::AndroidBanner();
    ISCONST::AdmobKey.interstitial = PLUGIN_ID::ANDROID_INTERSTITIAL = Ad::AndroidInter();
    ISCONST::AdmobKey.reward_video = PLUGIN_ID::ANDROID_REWARD = Ad::AndroidReward();
    ISCONST::AdmobKey.reward_interstitial = PLUGIN_ID::ANDROID_REWARD_INTER = Ad::AndroidRewardInter();
    ISCONST::AdmobKey.open_ad = PLUGIN_ID::ANDROID_OPEN = Ad::AndroidOpenAd();
    PLUGIN_ID::ANDROID_OPEN_2 = Ad::AndroidOpenAd2();
    PLUGIN_ID::ANDROID_OPEN_3 = Ad::AndroidOpenAd3();

    ISCONST::MaxKey.banner = PLUGIN_ID::MAX_ANDROID_BANNER = Ad::MaxAndroidBanner();
    ISCONST::MaxKey.interstitial = PLUGIN_ID::MAX_ANDROID_INTERSTITIAL = Ad::MaxAndroidInter();
    ISCONST::MaxKey.reward_video = PLUGIN_ID::MAX_ANDROID_REWARD = Ad::MaxAndroidReward();
    PLUGIN_ID::MAX_ANDROID_SDK_KEY = Ad::MaxAndroidAppId();
    PLUGIN_ID::MAX_IOS_SDK_KEY = Ad::MaxIOSAppId();

    PLUGIN_ID::IOS_BANNER = Ad::IOSBanner();
    PLUGIN_ID::IOS_INTERSTITIAL = Ad::IOSInter();
    PLUGIN_ID::IOS_REWARD = Ad::IOSReward();
    PLUGIN_ID::IOS_REWARD_INTER = Ad::IOSRewardInter();
    PLUGIN_ID::IOS_OPEN = Ad::IOSOpenAd();
    PLUGIN_ID::IOS_OPEN_2 = Ad::IOSOpenAd2();
    PLUGIN_ID::IOS_OPEN_3 = Ad::IOSOpenAd3();
    PLUGIN_ID::MAX_IOS_BANNER = Ad::MaxIOSBanner();
    PLUGIN_ID::MAX_IOS_INTERSTITIAL = Ad::MaxIOSInter();
    PLUGIN_ID::MAX_IOS_REWARD = Ad::MaxIOSReward();
    if (const auto* settings = ISSettings::Get()) {
        ISCONST::Max::UserId = settings->_AdConfig._MaxUserId;
        ISCONST::Max::TestDevices.clear();
        std::string id;
        for (char c : settings->_AdConfig._MaxTestDevices + ",") {
            if (c == ',') {
                if (!id.empty()) ISCONST::Max::TestDevices.push_back(id);
                id.clear();
            } else if (c != ' ') {
                id += c;
            }
        }
    }
}

void IntegrationSettingManager::InitRemoteConfig() {
    if (!ISSettings::Get()) {
        engine::Log::Error("The settings asset is required; links and frequencies are left empty");
        return;
    }
    ISCONST::General::LinkPolicy = ISSettings::GeneralSettings::LinkPolicy();
    ISCONST::General::StoreUrl = ISSettings::GeneralSettings::StoreUrl();
    ISCONST::General::PackageNameIOS = ISSettings::GeneralSettings::PackageNameIOS();
    ISCONST::General::ProbeUrl = ISSettings::GeneralSettings::ProbeUrl();
    ISCONST::General::ProbeMarker = ISSettings::GeneralSettings::ProbeMarker();

    using RC = ISSettings::RemoteConfig;
    ISCONST::RemoteConfig::LevelStartForShowInterAd = RC::LevelStartShowInter();
    ISCONST::RemoteConfig::WaitTimeBetweenShowInterAd = RC::WaitTimeBetweenShowInter();
    ISCONST::RemoteConfig::WaitTimeAfterShowVideoAd = RC::WaitTimeAfterShowReward();
    ISCONST::RemoteConfig::WaitTimeBetweenShowOpenAd = RC::WaitTimeBetweenShowOpenAd();
    ISCONST::RemoteConfig::RateShowRewardInter = RC::RateShowRewardInter();
    ISCONST::RemoteConfig::FirstLevelShowRate = RC::FirstLevelShowRate();
    ISCONST::RemoteConfig::NumberLevelBetweenShowRate = RC::NumberLevelBetweenShowRate();
    ISCONST::RemoteConfig::EnableGDPR = RC::EnableGDPR();

    using Dbg = ISSettings::Debugging;
    ISCONST::Debugging::EnableDebug = Dbg::EnableDebug();
    ISCONST::Debugging::EnableButtonDebug = Dbg::EnableButtonDebug();
    ISCONST::Debugging::EnableDebugLog = Dbg::EnableDebugLog();
    ISCONST::Debugging::EnableFPS = Dbg::EnableFPS();
}

}  // namespace IntegrationSettings
