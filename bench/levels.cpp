// Level data costs: loading both packaged series (should fit in one 16.7 ms frame), the
// solver's speed, and checking both series end to end on one core.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "levels/LevelRules.h"
#include "levels/LevelSeriesCheck.h"
#include "levels/LevelSolver.h"
#include "levels/LevelCatalogue.h"

namespace {

using namespace Puzzle;

void Setup() {
    static const bool done = [] {
        engine::Log::SetConsoleLevel(engine::LogLevel::Error);
        engine::Resources::SetRoot(ROOST_ASSETS_DIR);
        return true;
    }();
    (void)done;
}

std::vector<LevelRow> Series(const char* name) {
    Setup();
    auto text = engine::Resources::LoadText(std::string("levels/") + name);
    std::string error;
    auto rows = text ? ReadSeriesText(*text, &error) : std::nullopt;
    return rows.value_or(std::vector<LevelRow>{});
}

// What the catalogue does on first use: read both files, deserialize, collect the rows.
void BM_LoadBothSeries(benchmark::State& state) {
    Setup();
    int levels = 0;
    for (auto _ : state) {
        LevelCatalogue catalogue;
        levels = catalogue.NumberClassicLevel() + catalogue.NumberChallengeLevel();
        benchmark::DoNotOptimize(levels);
    }
    state.counters["levels"] = levels;
}
BENCHMARK(BM_LoadBothSeries)->Unit(benchmark::kMillisecond);

// Breadth-first shortest solutions of every n-th classic level up to a level number: the
// late levels search millions of states (tables far beyond the caches), the early ones few.
void BM_SolverShortest(benchmark::State& state) {
    auto rows = Series("ClassicLevelQGD");
    std::vector<LevelData> levels;
    for (std::size_t i = 0; i < rows.size() && rows[i].Lv <= state.range(1); i += static_cast<std::size_t>(state.range(0)))
        levels.push_back(rows[i].Data());
    std::uint64_t explored = 0, generated = 0;
    LevelSolver solver(SolveRule::Classic);
    for (auto _ : state)
        for (const auto& level : levels) {
            auto r = solver.Shortest(level, 3'000'000);
            explored += r.explored;
            generated += r.generated;
        }
    state.counters["states/s"] = benchmark::Counter(static_cast<double>(explored), benchmark::Counter::kIsRate);
    state.counters["moves/s"] = benchmark::Counter(static_cast<double>(generated), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SolverShortest)->Args({10, 300})->Args({1, 150})->Args({1, 45})->Unit(benchmark::kMillisecond);

// Resident memory of a breadth-first search's tables per state: the search on the last classic
// level gives up just past its cap, so it holds that many states at its end. Measured as the
// rise of the process's peak resident size (reset before each search; Linux and glibc only).
long StatusKb(const std::string& field) {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
    return -1;
}

void BM_SolverMemoryPerState(benchmark::State& state) {
    auto rows = Series("ClassicLevelQGD");
    if (rows.empty()) return state.SkipWithError("no classic series");
    const LevelData level = rows.back().Data();
    const auto cap = static_cast<std::size_t>(state.range(0));
    LevelSolver solver(SolveRule::Classic);
    double bytes = 0;
    for (auto _ : state) {
        malloc_trim(0);  // memory freed by earlier searches goes back, so it is not counted as free room
        std::ofstream("/proc/self/clear_refs") << "5";  // peak resident size := resident size now
        const long before = StatusKb("VmRSS");
        SolveResult r = solver.Shortest(level, cap);
        if (r.status != SolveResult::Status::GaveUp) return state.SkipWithError("the search ended before its cap");
        bytes += static_cast<double>(StatusKb("VmHWM") - before) * 1024.0 / static_cast<double>(cap);
    }
    state.counters["B/state"] = benchmark::Counter(bytes, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SolverMemoryPerState)->Arg(100'000)->Arg(300'000)->Unit(benchmark::kMillisecond);

// The full series check of both packaged series, one thread.
void BM_ValidateBothSeries(benchmark::State& state) {
    auto classic = Series("ClassicLevelQGD");
    auto challenge = Series("ChallengeLevelQGD");
    auto colours = LevelRules::BirdColourIds();
    std::uint64_t explored = 0, generated = 0;
    std::size_t problems = 0;
    for (auto _ : state) {
        auto a = CheckSeries(classic, SolveRule::Classic, colours, 1);
        auto b = CheckSeries(challenge, SolveRule::Challenge, colours, 1);
        explored += a.explored + b.explored;
        generated += a.generated + b.generated;
        problems = a.problems.size() + b.problems.size();
    }
    state.counters["problems"] = static_cast<double>(problems);
    state.counters["states/s"] = benchmark::Counter(static_cast<double>(explored), benchmark::Counter::kIsRate);
    state.counters["moves/s"] = benchmark::Counter(static_cast<double>(generated), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ValidateBothSeries)->Unit(benchmark::kMillisecond);

}  // namespace
