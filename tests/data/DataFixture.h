#pragma once
// A fresh configuration and player store per test: the packaged assets, an empty preference
// store, no remote values, and the class-wide holders back at their initial values.
#include <fstream>
#include <string>

#include "data/ConfigGame.h"
#include "data/DataManager.h"
#include "data/GameConfig.h"
#include "data/IntegrationValues.h"
#include "data/IntegrationSettings.h"
#include "engine/net/Http.h"
#include "sdk/firebase/FirebaseApp.h"
#include "sdk/firebase/RemoteConfig.h"
#include "support/EngineFixture.h"

namespace roost_test {

class DataFixture : public EngineFixture {
protected:
    DataFixture() {
        ResetAll();
        firebase::remote_config::FirebaseRemoteConfig::settings().latencySeconds = 0.1;
        firebase::FirebaseApp::settings().latencySeconds = 0.1;
    }
    ~DataFixture() override { ResetAll(); }

    static void ResetAll() {
        DataManager::Reset();
        Consts::GameConfig::ResetInstance();
        IntegrationSettings::SettingsAsset::Unload();
        firebase::remote_config::FirebaseRemoteConfig::Reset();
        firebase::remote_config::FirebaseRemoteConfig::settings() = {};
        firebase::FirebaseApp::settings() = {};
        engine::Http::SetTransport(nullptr);
        using Consts::ConfigGame;
        ConfigGame::EnableRemoteConfig = true;
        ConfigGame::LatestVersionCode = 1;
        ConfigGame::ShowInterWhenClickButton = false;
        ConfigGame::LevelStartCheckInternet = 5;
        ConfigGame::CheckOnlyInternetReachAbility = true;
        ConfigGame::EnableCrossPromo = true;
        ConfigGame::LevelForStartShowCrossPromo = 5;
        IntegrationValues::RemoteConfig::LevelStartForShowInterAd = 0;
        IntegrationValues::RemoteConfig::WaitTimeBetweenShowInterAd = 0;
        IntegrationValues::RemoteConfig::WaitTimeAfterShowVideoAd = 0;
        IntegrationValues::RemoteConfig::WaitTimeBetweenShowOpenAd = 0;
        IntegrationValues::RemoteConfig::RateShowRewardInter = 0;
        IntegrationValues::RemoteConfig::FirstLevelShowRate = 0;
        IntegrationValues::RemoteConfig::NumberLevelBetweenShowRate = 0;
        IntegrationValues::RemoteConfig::EnableGDPR = false;
    }

    /// Writes a file into this test's data folder and returns its path.
    std::string WriteDataFile(const std::string& name, const std::string& text) const {
        const std::string path = dataDir + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
};

}  // namespace roost_test
