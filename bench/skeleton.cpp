// Per-frame cost of the bird skeletons: a full board holds 48 birds, each advanced and posed
// every frame and asked for its draw parts.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/render/SkeletonAnimation.h"

// Times one frame of 48 animated skeletons: a runtime step, then a pass that gathers the draw
// parts of every bird into one shared list. Loading and scene setup happen before the loop and are
// not timed.
static void BM_PoseAndCollect48Birds(benchmark::State& state) {
    engine::Resources::SetRoot(ROOST_ASSETS_DIR);
    engine::Runtime runtime;
    engine::SceneManager::CreateScene("Bench");
    std::vector<engine::SkeletonAnimation*> birds;
    const char* animations[] = {"idle", "fly", "grounding", "touching"};
    for (int i = 0; i < 48; ++i) {
        auto* anim = engine::GameObject::Create("Bird")->AddComponent<engine::SkeletonAnimation>();
        // Ten data sets over 48 birds: numbers 0 to 7 are used five times, 8 and 9 four times.
        anim->skeletonData = engine::SkeletonData::Load("Birds/Bird" + std::to_string(i % 10));
        anim->SetSkin(i % 3 == 0 ? "winter" : "default");
        anim->SetAnimation(0, animations[i % 4], i % 4 != 2);
        birds.push_back(anim);
    }
    std::vector<engine::SkeletonDrawPart> parts;
    for (auto _ : state) {
        runtime.Step(1.0f / 60.0f);  // advances every track
        // Clearing keeps the vector's capacity, so later frames seldom pay for growing it.
        parts.clear();
        for (auto* b : birds) b->CollectDrawParts(parts);
        benchmark::DoNotOptimize(parts.data());
    }
    // The list is emptied every frame, so this is the last frame's count, not a total.
    state.counters["parts"] = static_cast<double>(parts.size());
}
BENCHMARK(BM_PoseAndCollect48Birds)->Unit(benchmark::kMicrosecond);
