// The tween system with 10,000 running tweens: time per update and heap allocations per frame
// once the tweens exist.
#include <benchmark/benchmark.h>

#include <vector>

#include "AllocationCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Tween.h"

namespace {

void BM_TweenUpdate10k(benchmark::State& state) {
    engine::Runtime runtime;
    engine::SceneManager::CreateScene("Bench");
    std::vector<engine::GameObject*> objects;
    for (int i = 0; i < 10000; ++i) {
        engine::GameObject* go = engine::GameObject::Create("T");
        // A mix of what the game runs: moves, scales, value tweens; looping so none ends.
        switch (i % 3) {
            case 0: engine::Tweens::Move(go->transform(), {5, 5, 0}, 2.0f).SetLoops(-1, engine::LoopType::Yoyo); break;
            case 1: engine::Tweens::Scale(go->transform(), 1.5f, 1.0f).SetLoops(-1, engine::LoopType::Yoyo); break;
            default: engine::Tweens::LocalMoveY(go->transform(), 3.0f, 0.5f).SetLoops(-1).SetUpdate(true); break;
        }
        objects.push_back(go);
    }
    engine::TweenManager& tweens = engine::Tweens::Manager();
    runtime.Step(1.0f / 60);  // tweens start counting after their first frame
    runtime.Step(1.0f / 60);
    long allocations = 0;
    for (auto _ : state) {
        const long before = bench_alloc::count.load();
        tweens.Update(1.0f / 60, 1.0f / 60);
        allocations += bench_alloc::count.load() - before;
    }
    state.counters["tweens"] = tweens.activeCount();
    state.counters["allocs/update"] = benchmark::Counter(static_cast<double>(allocations) / state.iterations());
}
BENCHMARK(BM_TweenUpdate10k)->Unit(benchmark::kMicrosecond);

// The same tweens under a whole frame step of the runtime.
void BM_FrameStep10kTweens(benchmark::State& state) {
    engine::Runtime runtime;
    engine::SceneManager::CreateScene("Bench");
    for (int i = 0; i < 10000; ++i) {
        engine::GameObject* go = engine::GameObject::Create("T");
        engine::Tweens::Move(go->transform(), {5, 5, 0}, 2.0f).SetLoops(-1, engine::LoopType::Yoyo);
    }
    runtime.Step(1.0f / 60);
    runtime.Step(1.0f / 60);
    long allocations = 0;
    for (auto _ : state) {
        const long before = bench_alloc::count.load();
        runtime.Step(1.0f / 60);
        allocations += bench_alloc::count.load() - before;
    }
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations) / state.iterations());
}
BENCHMARK(BM_FrameStep10kTweens)->Unit(benchmark::kMicrosecond);

// Starting tweens as the board does (a move whose completion holds a Ref, a delayed call on a
// target): heap allocations per start, once as many tweens as run at once have been started.
void BM_TweenStart(benchmark::State& state) {
    engine::Runtime runtime;
    engine::SceneManager::CreateScene("Bench");
    engine::GameObject* go = engine::GameObject::Create("T");
    engine::Ref<engine::GameObject> ref(go);
    int done = 0;
    long allocations = 0, starts = 0;
    auto round = [&] {
        const long before = bench_alloc::count.load();
        for (int i = 0; i < 64; ++i) {
            engine::Tweens::Move(go->transform(), {1, 1, 0}, 0.01f).OnComplete([ref, &done] { done += ref ? 1 : 0; });
            engine::Tweens::DelayedCall(go, 0.01f, [ref, &done] { done += ref ? 1 : 0; });
        }
        const long made = bench_alloc::count.load() - before;
        runtime.Step(1.0f / 60);  // they start counting
        runtime.Step(1.0f / 60);  // and end
        return made;
    };
    round();
    round();
    for (auto _ : state) {
        allocations += round();
        starts += 128;
    }
    benchmark::DoNotOptimize(done);
    state.counters["allocs/start"] = benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(starts));
}
BENCHMARK(BM_TweenStart)->Unit(benchmark::kMicrosecond);

}  // namespace
