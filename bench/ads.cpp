// The ads' share of a frame: the per-frame hand-over (the sim's tick and a frame of the ad
// controllers with nothing due, then with one callback a frame from the sim's worker posted to
// the main thread), and a whole frame of the full board with a full-screen ad drawn over it.
#include <benchmark/benchmark.h>

#include "ads/AdController.h"
#include "ads/AppOpenAdManager.h"
#include "ads/GoogleAdMobController.h"
#include "board/GameController.h"
#include "data/DataManager.h"
#include "data/GameConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Window.h"
#include "scenes/BoardContent.h"
#include "sdk/AdSim.h"
#include "BenchBoards.h"

namespace {

using bench::kDt;

struct Controllers {
    Controllers() {
        engine::Log::SetConsoleEnabled(false);
        runtime = std::make_unique<engine::Runtime>();
        engine::SceneManager::CreateScene("Bench");
        auto* go = engine::GameObject::Create("AdController");
        admob = engine::GameObject::Create("GoogleAdMobController", &go->transform())->AddComponent<GoogleAdMobController>();
        go->AddComponent<AdController>(DataManager::Instance(), Consts::GameConfig::Instance(),
                                       AppOpenAdManager::Instance());
        runtime->Step(kDt);
    }
    std::unique_ptr<engine::Runtime> runtime;
    GoogleAdMobController* admob = nullptr;
};

Controllers& TheControllers() {
    static Controllers c;
    return c;
}

void BM_HandOverIdleFrame(benchmark::State& state) {
    auto& c = TheControllers();
    auto& sim = sdk::AdSim::Get();
    for (auto _ : state) {
        sim.Tick();
        c.runtime->Step(kDt);
    }
}
BENCHMARK(BM_HandOverIdleFrame)->Unit(benchmark::kMicrosecond);

void BM_HandOverOneCallbackAFrame(benchmark::State& state) {
    auto& c = TheControllers();
    auto& sim = sdk::AdSim::Get();
    for (auto _ : state) {
        // The worker posts the callback's hand-over, as a network's callback does; the frame
        // runs it on the main thread.
        sim.Deliver(0, [] { engine::Runtime::Get().Post([] { benchmark::ClobberMemory(); }); });
        sim.Tick();  // hands it to the worker and waits for it
        c.runtime->Step(kDt);
    }
}
BENCHMARK(BM_HandOverOneCallbackAFrame)->Unit(benchmark::kMicrosecond);

using Board = bench::SceneBoard;

void BM_FullBoardFrameWithAdOverlay(benchmark::State& state) {
    static Board b;
    auto& sim = sdk::AdSim::Get();
    sdk::ScreenAd ad;
    ad.format = sdk::AdFormat::Rewarded;
    ad.unitId = "roost-admob-android-rewarded";
    ad.settings.outcome = sdk::ShowOutcome::WaitForScript;
    ad.settings.duration = 1e9;  // the countdown runs for the whole benchmark
    sim.SetPauseHook([](bool) {});
    sim.Present(ad, nullptr);
    engine::Window& window = *b.window;
    b.runtime->onDraw = [&window] { window.Render(); };
    for (auto _ : state) b.runtime->Step(kDt);
    b.runtime->onDraw = nullptr;
    state.counters["commands"] = window.renderer().lastCommandCount();
    sim.Close();
}
BENCHMARK(BM_FullBoardFrameWithAdOverlay)->Unit(benchmark::kMillisecond);

}  // namespace
