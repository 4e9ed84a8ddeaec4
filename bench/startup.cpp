// Start-up: from an empty process state to the first frame of the game scene, through the boot
// and loading scenes, with the loading gate satisfied (remote configuration settled, and the 7 s
// wait for an app-open ad stepped on the fixed frame clock, as headless runs do). The first
// benchmark runs first in the process, so it pays the cold costs (level catalogue, settings,
// sound bank); the second shows a start with those warm.
//   build/release/bench/bench_startup
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <stdlib.h>

#include "data/DataManager.h"
#include "data/GameConfig.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/storage/Preferences.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/render/Screen.h"
#include "core/GameInfo.h"
#include "flow/LevelSceneManager.h"
#include "flow/MainController.h"
#include "scenes/GameScenes.h"
#include "sound/SoundBank.h"
#include "sdk/firebase/FirebaseMessaging.h"
#include "sdk/firebase/RemoteConfig.h"

namespace {

struct StartFigures {
    double wallSeconds = 0;      // everything, as the machine spent it
    double gameSeconds = 0;      // the clock the game saw (the designed waits)
    double untilLoading = 0;     // wall time until the loading screen's first frame
    double sceneBuild = 0;       // wall time of the frame that builds and starts the game scene
    int frames = 0;
};

StartFigures ColdStart() {
    std::string dir = (std::filesystem::temp_directory_path() / "roost-bench-XXXXXX").string();
    if (!mkdtemp(dir.data())) std::abort();
    engine::Preferences::Close();
    engine::Application::SetPersistentDataPath(dir);
    DataManager::Reset();
    Consts::GameConfig::ResetInstance();
    GameInfo::Reset();
    firebase::messaging::FirebaseMessaging::Reset();
    firebase::remote_config::FirebaseRemoteConfig::Reset();

    using Clock = std::chrono::steady_clock;
    StartFigures f;
    const auto begin = Clock::now();
    {
        engine::Runtime runtime;
        Sound::SoundBank::Install();
        Scenes::RegisterGameScenes();
        engine::SceneManager::LoadScene(Scenes::BOOT);
        bool sawLoading = false;
        for (;;) {
            const auto frameStart = Clock::now();
            const bool wasLoading = engine::SceneManager::GetActiveScene() &&
                                    engine::SceneManager::GetActiveScene()->name() == Scenes::LOADING;
            runtime.Step(1.0f / 60.0f);
            ++f.frames;
            auto* active = engine::SceneManager::GetActiveScene();
            if (!sawLoading && active && active->name() == Scenes::LOADING) {
                sawLoading = true;
                f.untilLoading = std::chrono::duration<double>(Clock::now() - begin).count();
            }
            if (wasLoading && active && active->name() == Scenes::GAME) {
                // The activation happened at the end of this frame; the next one starts the scene.
                runtime.Step(1.0f / 60.0f);
                ++f.frames;
                f.sceneBuild = std::chrono::duration<double>(Clock::now() - frameStart).count();
                break;
            }
            if (f.frames > 100000) std::abort();
        }
        f.wallSeconds = std::chrono::duration<double>(Clock::now() - begin).count();
        f.gameSeconds = runtime.realTime;
        if (!MainController::Instance() || !MainController::Instance()->LevelSceneManager) std::abort();
    }
    engine::Preferences::Close();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return f;
}

void Report(benchmark::State& state, const StartFigures& f) {
    state.counters["wall_s"] = f.wallSeconds;
    state.counters["game_clock_s"] = f.gameSeconds;
    state.counters["to_loading_s"] = f.untilLoading;
    state.counters["game_scene_frames_s"] = f.sceneBuild;
    state.counters["frames"] = f.frames;
}

void BM_ColdStartToGameScene(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    engine::Resources::SetRoot(ROOST_ASSETS_DIR);
    engine::Screen::SetSize(1080, 1920);
    StartFigures f;
    for (auto _ : state) f = ColdStart();
    Report(state, f);
}
BENCHMARK(BM_ColdStartToGameScene)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WarmStartToGameScene(benchmark::State& state) {
    StartFigures f;
    for (auto _ : state) f = ColdStart();
    Report(state, f);
}
BENCHMARK(BM_WarmStartToGameScene)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
