#pragma once
// The start-up as the game runs it, on the deterministic clock: a main controller with its
// service controllers and popups, optionally the game scene, a private data folder (so the
// preference store and the event log start empty), fake HTTP answers and a controllable
// network. Restart() ends the "process" and starts a new one on the same data folder.
#include <functional>
#include <string>
#include <vector>

#include "data/GameConfig.h"
#include "data/DataManager.h"
#include "engine/net/Http.h"
#include "engine/core/Json.h"
#include "flow/LevelSceneManager.h"
#include "flow/MainController.h"
#include "support/EngineFixture.h"

namespace flow_test {

/// The simulated ad networks and the app-open manager as in a fresh process.
void ResetAdNetworks();

class FlowFixture : public roost_test::EngineFixture {
protected:
    FlowFixture();
    ~FlowFixture() override;

    /// The main controller alone (as the boot scene holds it), started.
    MainController& StartMain();
    /// The main controller, then the game scene straight away (no loading screen).
    /// `configure` runs once the settings are copied and the services settled, before the game
    /// scene is built (that is where remote values would have landed).
    void StartGameScene(const std::function<void()>& configure = {});
    /// Boot, loading and game scenes, run until the game scene has started (or `maxSeconds`).
    bool BootToGame(double maxSeconds = 12);
    /// A new process on the same data folder: fresh runtime, records and run-time flags.
    void Restart();

    /// The attribution service's copy of every event with that name (it is sent whatever the
    /// analytics service's state), as {param: text}.
    std::vector<engine::Json> Events(const std::string& name) const;
    int Count(const std::string& name) const { return static_cast<int>(Events(name).size()); }

    static MainController& Main() { return *MainController::Instance(); }
    static LevelSceneManager& Levels() { return *Main().LevelSceneManager; }

    engine::FakeHttpTransport* http = nullptr;

private:
    void ResetProcessState();
};

}  // namespace flow_test
