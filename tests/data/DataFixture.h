#pragma once
// A fresh configuration and player store per test: the packaged assets, an empty preference
// store, no remote values, and the class-wide holders back at their initial values.
#include <fstream>
#include <string>

#include "data/GameConfig.h"
#include "data/DataManager.h"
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
        // Every configuration value back to its default; the packaged tuning is read again on
        // first use (after a test has pointed the resources where it wants them).
        Consts::GameConfig::ResetInstance();
        IntegrationSettings::SettingsAsset::Unload();
        firebase::remote_config::FirebaseRemoteConfig::Reset();
        firebase::remote_config::FirebaseRemoteConfig::settings() = {};
        firebase::FirebaseApp::settings() = {};
        engine::Http::SetTransport(nullptr);
    }

    /// Writes a file into this test's data folder and returns its path.
    std::string WriteDataFile(const std::string& name, const std::string& text) const {
        // Binary mode keeps line ends exactly as given. The temporary stream closes at the end of
        // the statement, so the text is on disk before the path is returned.
        const std::string path = dataDir + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
};

}  // namespace roost_test
