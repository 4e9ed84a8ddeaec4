// What the stuck light costs the main thread: per move, the board as it stands copied out and
// handed to the worker; per frame, the poll for its answer. The search itself runs on the
// worker thread and is not in these figures (it must stay under 0.5 ms a move in all).
#include <benchmark/benchmark.h>

#include "BenchBoards.h"

#include "board/GameController.h"
#include "board/SolverWorker.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "scenes/BoardContent.h"

namespace {

using bench::kDt;

// The largest board a level has: ten colours on ten branches and two empty ones.
Puzzle::LevelData LargeBoard() {
    Puzzle::LevelData level;
    for (int b = 0; b < 10; ++b) level.push_back({b % 10, (b + 3) % 10, (b + 6) % 10, (b + 9) % 10});
    level.push_back({});
    level.push_back({});
    return level;
}

struct Board : bench::BareBoard {
    Board() {
        game->InitLevel(LargeBoard());
        for (int i = 0; i < 150; ++i) runtime.Step(kDt);  // flown in and settled
    }
};

void BM_StuckCheckPerMove(benchmark::State& state) {
    Board board;
    Puzzle::SolverWorker worker;
    for (auto _ : state) {
        worker.Ask(board.game->CurrentBoard(), Puzzle::SolveRule::Classic, Puzzle::SolverWorker::Question::Winnable,
                   Puzzle::GameController::STUCK_STATES);
        benchmark::DoNotOptimize(worker.Take());
    }
}
BENCHMARK(BM_StuckCheckPerMove)->Unit(benchmark::kMicrosecond);

void BM_StuckCheckPollPerFrame(benchmark::State& state) {
    Puzzle::SolverWorker worker;
    for (auto _ : state) benchmark::DoNotOptimize(worker.Take());
}
BENCHMARK(BM_StuckCheckPollPerFrame)->Unit(benchmark::kNanosecond);

// A whole tap-move on the large board and its undo, stuck check included, for scale.
void BM_TapMoveAndUndo(benchmark::State& state) {
    Board board;
    auto* game = board.game;
    for (auto _ : state) {
        game->OnClickHandle(game->GetBranch(0));
        game->OnClickHandle(game->GetBranch(10));
        state.PauseTiming();
        for (int i = 0; i < 100; ++i) board.runtime.Step(kDt);  // landed and settled
        state.ResumeTiming();
        game->Undo();
        state.PauseTiming();
        for (int i = 0; i < 100; ++i) board.runtime.Step(kDt);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TapMoveAndUndo)->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace
