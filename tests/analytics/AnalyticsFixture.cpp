/*
 * Builds the scene the analytics tests run against and reads back what it produced. The
 * constructor makes a private data folder, resets the shared state, then creates a main controller
 * with both analytics children; the destructor resets that state again and deletes the folder.
 * Tests call the controllers, then compare the event log file, through Events, and the captured
 * console, through ConsoleLines.
 */
#include "AnalyticsFixture.h"

#include <fstream>

#include <unistd.h>

#include "data/GameConfig.h"
#include "data/DataManager.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/storage/Preferences.h"
#include "engine/core/Runtime.h"
#include "sdk/EventLog.h"
#include "sdk/firebase/FirebaseMessaging.h"

namespace roost_test {

AnalyticsFixture::AnalyticsFixture() {
    static int counter = 0;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Process id, counter and test name together keep parallel runs and repeated tests out of each
    // other's folder.
    dataDir = std::filesystem::temp_directory_path() /
              ("roost-analytics-" + std::to_string(::getpid()) + "-" + std::to_string(++counter) + "-" + info->name());
    std::filesystem::remove_all(dataDir);
    engine::Application::SetPersistentDataPath(dataDir.string());
    sdk::EventLog::SetPath("");
    firebase::messaging::FirebaseMessaging::Reset();
    Consts::GameConfig::Instance().EnableAnalytics = true;
    // Must follow SetPersistentDataPath, or the new player would not belong to this test's folder.
    DataManager::Reset();  // a fresh player, stored in this folder

    {
        // The guard covers the whole build, and the controllers are read from main only after it
        // is released.
        engine::Runtime::BuildGuard guard;
        engine::GameObject* root = engine::GameObject::Create("MainController");
        engine::GameObject::Create("AnalyticController", &root->transform())->AddComponent<AnalyticController>(DataManager::Instance());
        engine::GameObject::Create("AppsFlyerAnalysticController", &root->transform())
            ->AddComponent<AppsFlyerAnalyticController>();
        main = root->AddComponent<MainController>();
    }
    analytics = main->AnalyticController.get();
    revenue = main->AppsFlyerAnalyticController.get();
    // Set by hand so that events reach the analytics service; tests clear it to close that gate.
    main->IsFirebaseInitialized = true;
}

AnalyticsFixture::~AnalyticsFixture() {
    // The configuration is shared by the whole process, so a test that switched analytics off must
    // not affect the next one.
    Consts::GameConfig::Instance().EnableAnalytics = true;
    firebase::messaging::FirebaseMessaging::Reset();
    DataManager::Reset();
    engine::Preferences::Close();
    // The error_code overload reports a failed delete without throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
}

std::vector<engine::Json> AnalyticsFixture::Events() const {
    std::vector<engine::Json> out;
    // A log that was never written fails to open, the loop ends at once and the result is empty.
    std::ifstream in(sdk::EventLog::Path());
    std::string line;
    while (std::getline(in, line)) {
        // With exceptions off a bad line gives a discarded value, which is still added, so indexes
        // keep matching line numbers.
        auto parsed = engine::Json::parse(line, nullptr, false);
        EXPECT_FALSE(parsed.is_discarded()) << "not JSON: " << line;
        out.push_back(std::move(parsed));
    }
    return out;
}

std::vector<engine::Json> AnalyticsFixture::Events(const std::string& service) const {
    std::vector<engine::Json> out;
    for (auto& e : Events())
        if (e.value("service", "") == service) out.push_back(e);
    return out;
}

std::vector<std::string> AnalyticsFixture::ConsoleLines() const {
    std::vector<std::string> out;
    for (const auto& entry : log->entries())
        if (entry.text.starts_with("[<color=orange>Analytics</color>]")) out.push_back(entry.text);
    return out;
}

}  // namespace roost_test
