// Cost of one reported event: the fan-out to both services, each writing its event-log line.
#include <benchmark/benchmark.h>

#include <filesystem>

#include <unistd.h>

#include "analytics/AnalyticController.h"
#include "data/DataManager.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/Preferences.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "flow/MainController.h"

namespace {

// Builds a scratch scene with the controllers the events pass through, and takes it down again.
// Each benchmark makes its own before its timed loop, so neither the setup nor the teardown is in
// the figure. The benchmarks then log the same event over and over through the controller they
// reach from the main one.
struct World {
    World() {
        // The process id in the name keeps runs at the same time out of each other's folder.
        dir = std::filesystem::temp_directory_path() / ("roost-bench-analytics-" + std::to_string(::getpid()));
        engine::Application::SetPersistentDataPath(dir.string());
        engine::Log::SetConsoleEnabled(false);
        runtime = std::make_unique<engine::Runtime>();
        engine::SceneManager::CreateScene("Bench");
        {
            engine::Runtime::BuildGuard guard;
            auto* root = engine::GameObject::Create("MainController");
            engine::GameObject::Create("AnalyticController", &root->transform())->AddComponent<AnalyticController>(DataManager::Instance());
            main = root->AddComponent<MainController>();
        }
        main->IsFirebaseInitialized = true;
        DataManager::Instance();
    }
    ~World() {
        // Reset by hand, because members are destroyed only after this body: the runtime would
        // otherwise outlive the records handed to its controller and the folder removed last.
        runtime.reset();
        DataManager::Reset();
        engine::Preferences::Close();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    std::unique_ptr<engine::Runtime> runtime;
    MainController* main = nullptr;
};

void BM_LevelStartBothServices(benchmark::State& state) {
    World world;
    AnalyticController& analytics = *world.main->AnalyticController;
    for (auto _ : state) analytics.LogLevelStart(12, EMode::Classic);
    // One event per iteration, so the items rate reads as events per second.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LevelStartBothServices);

void BM_LevelStartAttributionOnly(benchmark::State& state) {
    World world;
    // The only difference from the benchmark above, so the gap between the two figures is the cost
    // of what this flag switches on.
    world.main->IsFirebaseInitialized = false;
    AnalyticController& analytics = *world.main->AnalyticController;
    for (auto _ : state) analytics.LogLevelStart(12, EMode::Classic);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LevelStartAttributionOnly);

}  // namespace
