/*
 * Copies values from SettingsAsset into the holders IntegrationValues, AdUnitIds and the shared
 * GameConfig. Start() runs two static steps, one for ad unit ids and one for links, frequencies
 * and debug switches. Each checks for the settings asset itself, so either can be called alone or
 * repeated. The copies are not linked to their source: a later change or unload of the settings
 * shows up only after the steps run again.
 */
#include "data/IntegrationSettingManager.h"

#include "data/GameConfig.h"
#include "data/IntegrationValues.h"
#include "data/IntegrationSettings.h"
#include "data/AdUnitIds.h"
#include "engine/core/Log.h"

namespace IntegrationSettings {

void IntegrationSettingManager::Start() {
    InitAdmobConfig();
    InitRemoteConfig();
}

void IntegrationSettingManager::InitAdmobConfig() {
    // Without this check the accessors would fall back to defaults and overwrite the holders.
    // Returning early leaves them as they were.
    if (!SettingsAsset::Get()) {
        engine::Log::Error("The settings asset is required; ad unit ids are left empty");
        return;
    }
    using Ad = SettingsAsset::AdConfig;
    // The chained assignment runs right to left: AdUnitIds receives the id first, then AdmobKey
    // takes it from there.
    IntegrationValues::AdmobKey.banner = AdUnitIds::ANDROID_BANNER = Ad::AndroidBanner();
    IntegrationValues::AdmobKey.interstitial = AdUnitIds::ANDROID_INTERSTITIAL = Ad::AndroidInter();
    IntegrationValues::AdmobKey.reward_video = AdUnitIds::ANDROID_REWARD = Ad::AndroidReward();
    IntegrationValues::AdmobKey.reward_interstitial = AdUnitIds::ANDROID_REWARD_INTER = Ad::AndroidRewardInter();
    IntegrationValues::AdmobKey.open_ad = AdUnitIds::ANDROID_OPEN = Ad::AndroidOpenAd();
    // The second and third open-ad ids go to AdUnitIds alone, with no AdmobKey assignment.
    AdUnitIds::ANDROID_OPEN_2 = Ad::AndroidOpenAd2();
    AdUnitIds::ANDROID_OPEN_3 = Ad::AndroidOpenAd3();

    IntegrationValues::MaxKey.banner = AdUnitIds::MAX_ANDROID_BANNER = Ad::MaxAndroidBanner();
    IntegrationValues::MaxKey.interstitial = AdUnitIds::MAX_ANDROID_INTERSTITIAL = Ad::MaxAndroidInter();
    IntegrationValues::MaxKey.reward_video = AdUnitIds::MAX_ANDROID_REWARD = Ad::MaxAndroidReward();
    // The name changes on the way: the asset's app id members fill the SDK key holders.
    AdUnitIds::MAX_ANDROID_SDK_KEY = Ad::MaxAndroidAppId();
    AdUnitIds::MAX_IOS_SDK_KEY = Ad::MaxIOSAppId();

    AdUnitIds::IOS_BANNER = Ad::IOSBanner();
    AdUnitIds::IOS_INTERSTITIAL = Ad::IOSInter();
    AdUnitIds::IOS_REWARD = Ad::IOSReward();
    AdUnitIds::IOS_REWARD_INTER = Ad::IOSRewardInter();
    AdUnitIds::IOS_OPEN = Ad::IOSOpenAd();
    AdUnitIds::IOS_OPEN_2 = Ad::IOSOpenAd2();
    AdUnitIds::IOS_OPEN_3 = Ad::IOSOpenAd3();
    AdUnitIds::MAX_IOS_BANNER = Ad::MaxIOSBanner();
    AdUnitIds::MAX_IOS_INTERSTITIAL = Ad::MaxIOSInter();
    AdUnitIds::MAX_IOS_REWARD = Ad::MaxIOSReward();
    if (const auto* settings = SettingsAsset::Get()) {
        IntegrationValues::Max::UserId = settings->_AdConfig._MaxUserId;
        // Cleared first so that a repeated call does not append the same devices again.
        IntegrationValues::Max::TestDevices.clear();
        std::string id;
        // Splits the comma-separated list. The appended comma flushes the last id, so "a1, b2"
        // gives a1 and b2. Spaces are dropped wherever they occur, and empty entries are skipped,
        // so an empty setting gives no devices.
        for (char c : settings->_AdConfig._MaxTestDevices + ",") {
            if (c == ',') {
                if (!id.empty()) IntegrationValues::Max::TestDevices.push_back(id);
                id.clear();
            } else if (c != ' ') {
                id += c;
            }
        }
    }
}

void IntegrationSettingManager::InitRemoteConfig() {
    if (!SettingsAsset::Get()) {
        engine::Log::Error("The settings asset is required; links and frequencies are left empty");
        return;
    }
    IntegrationValues::General::LinkPolicy = SettingsAsset::GeneralSettings::LinkPolicy();
    IntegrationValues::General::StoreUrl = SettingsAsset::GeneralSettings::StoreUrl();
    IntegrationValues::General::PackageNameIOS = SettingsAsset::GeneralSettings::PackageNameIOS();
    IntegrationValues::General::ProbeUrl = SettingsAsset::GeneralSettings::ProbeUrl();
    IntegrationValues::General::ProbeMarker = SettingsAsset::GeneralSettings::ProbeMarker();

    using RC = SettingsAsset::RemoteConfig;
    // Must be a reference, since a copy would lose the writes. This call may create the shared
    // configuration and read the tuning asset. ResetInstance() discards these frequencies, so this
    // step has to run again after it.
    auto& config = Consts::GameConfig::Instance();
    config.LevelStartForShowInterAd = RC::LevelStartShowInter();
    config.WaitTimeBetweenShowInterAd = RC::WaitTimeBetweenShowInter();
    config.WaitTimeAfterShowVideoAd = RC::WaitTimeAfterShowReward();
    config.WaitTimeBetweenShowOpenAd = RC::WaitTimeBetweenShowOpenAd();
    config.RateShowRewardInter = RC::RateShowRewardInter();
    config.FirstLevelShowRate = RC::FirstLevelShowRate();
    config.NumberLevelBetweenShowRate = RC::NumberLevelBetweenShowRate();
    config.EnableGDPR = RC::EnableGDPR();

    using Dbg = SettingsAsset::Debugging;
    IntegrationValues::Debugging::EnableDebug = Dbg::EnableDebug();
    IntegrationValues::Debugging::EnableButtonDebug = Dbg::EnableButtonDebug();
    IntegrationValues::Debugging::EnableDebugLog = Dbg::EnableDebugLog();
    IntegrationValues::Debugging::EnableFPS = Dbg::EnableFPS();
}

}  // namespace IntegrationSettings
