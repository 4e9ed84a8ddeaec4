/*
 * Sets up and tears down the world the flow tests play in: settings, saved data, simulated
 * services, ad networks and a fake HTTP transport. Much of that state is process-wide, so it is
 * reset when a fixture is built and again in Restart(), which also swaps the runtime to imitate a
 * new launch. Tests then enter through the main controller alone, straight into the game scene, or
 * through the boot scene.
 */
#include "FlowFixture.h"

#include <fstream>

#include "data/GameConfig.h"
#include "data/IntegrationValues.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/storage/Preferences.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "core/GameInfo.h"
#include "scenes/GameScenes.h"
#include "ads/AppOpenAdManager.h"
#include "sdk/AdSim.h"
#include "sdk/EventLog.h"
#include "sdk/admob/MobileAds.h"
#include "sdk/max/MaxSdk.h"
#include "sdk/firebase/FirebaseApp.h"
#include "sdk/firebase/FirebaseMessaging.h"
#include "sdk/firebase/RemoteConfig.h"
#include "support/EventLogReader.h"

namespace flow_test {


FlowFixture::FlowFixture() {
    engine::Log::SetConsoleEnabled(false);  // missing art logs errors; the capture keeps them
    sdk::EventLog::SetPath("");
    Consts::GameConfig::Instance().EnableAnalytics = true;
    Consts::GameConfig::Instance().EnableAds = true;
    Consts::GameConfig::Instance().EnableRemoteConfig = true;
    Consts::GameConfig::Instance().EnableFCM = true;
    Consts::GameConfig::Instance().LevelStartCheckInternet = 5;
    Consts::GameConfig::Instance().CheckOnlyInternetReachAbility = true;
    Consts::GameConfig::Instance().FirstLevelShowRate = 0;
    Consts::GameConfig::Instance().NumberLevelBetweenShowRate = 0;
    IntegrationValues::General::ProbeUrl = "http://probe.test/";
    IntegrationValues::General::ProbeMarker = "schema:WebPage";
    ResetProcessState();
    Scenes::RegisterGameScenes();
}

FlowFixture::~FlowFixture() {
    engine::Http::SetTransport(nullptr);
    firebase::messaging::FirebaseMessaging::Reset();
    DataManager::Reset();
    GameInfo::Reset();
    ResetAdNetworks();
    // A test may have ended while offline, and this setting belongs to the process, not to the
    // fixture.
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    engine::Log::SetConsoleEnabled(true);
}

void FlowFixture::ResetProcessState() {
    GameInfo::Reset();
    DataManager::Reset();
    // The consent dialog would hold the game clock; these players answered it long ago (a test
    // of the consent itself takes the answer back).
    DataManager::Instance().UserData.SetIsAcceptGDPR(true);
    Consts::GameConfig::ResetInstance();
    // Level data lands where the tests expect it.
    Consts::GameConfig::Instance().SwapBranchEachLevel = false;
    Consts::GameConfig::Instance().RandomBirdEachLevel = false;
    // The whole settings object is replaced first, so the latency has to be set after it or it
    // would be wiped.
    firebase::FirebaseApp::settings() = {};
    firebase::FirebaseApp::settings().latencySeconds = 0.2;
    firebase::remote_config::FirebaseRemoteConfig::Reset();
    firebase::remote_config::FirebaseRemoteConfig::settings().source = "";  // offline: the fetch fails
    firebase::remote_config::FirebaseRemoteConfig::settings().latencySeconds = 0.1;
    firebase::messaging::FirebaseMessaging::Reset();
    auto fake = std::make_unique<engine::FakeHttpTransport>();
    // The pointer is taken before the move, which leaves fake empty. The transport belongs to
    // engine::Http from then on, so http only borrows it.
    http = fake.get();
    engine::Http::SetTransport(std::move(fake));
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    ResetAdNetworks();
}

// Restart() comes through here too, so a test that scripts outcomes, fills or latencies does so
// after either call.
void ResetAdNetworks() {
    sdk::AdSim::Get().Reset(false);
    admob::MobileAds::Reset();
    applovin::MaxSdk::Reset();
    applovin::MaxSdkCallbacks::Clear();
    AppOpenAdManager::ResetInstance();
}

MainController& FlowFixture::StartMain() {
    {
        // The guard covers only the building and is released before the first frame runs.
        engine::Runtime::BuildGuard guard;
        Scenes::BuildMainController();
    }
    Frames(1);
    return Main();
}

void FlowFixture::StartGameScene(const std::function<void()>& configure) {
    StartMain();
    // The simulated latencies of 0.2 s and 0.1 s fit into this second even one after the other.
    // Changes made by configure therefore come after the start-up work and before the game scene
    // loads.
    Advance(1);  // the services settle
    if (configure) configure();
    engine::SceneManager::LoadScene(Scenes::GAME);
    Frames(1);
}

// Steps frames until the level scene manager has started, and gives up once the runtime's own
// clock, not wall time, has moved on by maxSeconds. With zero or less it returns false without
// running a frame.
bool FlowFixture::BootToGame(double maxSeconds) {
    engine::SceneManager::LoadScene(Scenes::BOOT);
    const double end = runtime->realTime + maxSeconds;
    while (runtime->realTime < end) {
        Frames(1);
        // Looked up again after each frame, since the controller may not exist yet early in the
        // boot.
        auto* main = MainController::Instance();
        if (main && main->LevelSceneManager && main->LevelSceneManager->hasStarted()) return true;
    }
    return false;
}

void FlowFixture::Restart() {
    // Quitting writes the statistics record, as the real process does.
    runtime->NotifyApplicationQuit();
    // The old runtime is destroyed before its successor is built; assigning the new one directly
    // would let both exist for a moment.
    runtime.reset();
    engine::Preferences::Close();
    ResetProcessState();
    runtime = std::make_unique<engine::Runtime>();
    // The scene pointer is renewed with the runtime, and http was renewed by the reset, so copies
    // taken before Restart() must not be used.
    scene = &engine::SceneManager::CreateScene("Test");
    Scenes::RegisterGameScenes();
}

std::vector<engine::Json> FlowFixture::Events(const std::string& name) const {
    return roost_test::ReadAttributionEvents(sdk::EventLog::Path(), name);
}

}  // namespace flow_test
