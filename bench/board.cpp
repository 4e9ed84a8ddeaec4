// One frame step of a full board: 12 branches, 48 birds, all of them in flight. Two views:
//  - InFlight: frames while every bird is on its way (tweens, routines, the pending-flight
//    bookkeeping), re-launched outside the measurement before the first one can land;
//  - Cycle: the same board flown in, landed, settled and rebuilt over and over, so landings,
//    settles and their delayed calls are in the figure too.
// Heap allocations per frame (on the thread that runs it) are counted in both.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "BenchBoards.h"
#include "board/GameController.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "scenes/BoardContent.h"

namespace {

using bench::kDt;

Puzzle::LevelData FullBoard() {
    Puzzle::LevelData level;
    for (int b = 0; b < 12; ++b) level.push_back({b % 10, (b + 1) % 10, (b + 2) % 10, (b + 3) % 10});
    return level;
}

struct Board : bench::BareBoard {
    bool AllFlying() const {
        for (const auto& [bird, pending] : game->BirdFlyingStatus())
            if (!bird->isFlying) return false;
        return true;
    }
};

void BM_FullBoardFrameInFlight(benchmark::State& state) {
    Board board;
    long allocations = 0, frames = 0;
    int sinceBuild = 1000;
    for (auto _ : state) {
        // The shortest build flight is 0.75 s (45 frames): stay well inside it.
        if (sinceBuild >= 40) {
            state.PauseTiming();
            board.game->InitLevel(FullBoard());
            board.runtime.Step(kDt);
            sinceBuild = 0;
            state.ResumeTiming();
        }
        const long before = bench_alloc::onThisThread;
        board.runtime.Step(kDt);
        allocations += bench_alloc::onThisThread - before;
        ++frames;
        ++sinceBuild;
    }
    if (!board.AllFlying()) state.SkipWithError("a bird landed during the measurement");
    state.counters["birds"] = static_cast<double>(board.game->BirdFlyingStatus().size());
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations) / frames);
}
BENCHMARK(BM_FullBoardFrameInFlight)->Unit(benchmark::kMicrosecond);

void BM_FullBoardFrameCycle(benchmark::State& state) {
    Board board;
    // A few cycles first: the pools grow to what a cycle keeps in use at once.
    for (int cycle = 0; cycle < 3; ++cycle) {
        board.game->InitLevel(FullBoard());
        for (int f = 0; f < 120; ++f) board.runtime.Step(kDt);
    }
    long allocations = 0, frames = 0;
    int sinceBuild = 1000;
    for (auto _ : state) {
        if (sinceBuild >= 120) {  // flown in (<= 1.25 s) and settled (0.5 s)
            state.PauseTiming();
            board.game->InitLevel(FullBoard());
            state.ResumeTiming();
            sinceBuild = 0;
        }
        const long before = bench_alloc::onThisThread;
        board.runtime.Step(kDt);
        allocations += bench_alloc::onThisThread - before;
        ++frames;
        ++sinceBuild;
    }
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations) / frames);
}
BENCHMARK(BM_FullBoardFrameCycle)->Unit(benchmark::kMicrosecond);

}  // namespace
