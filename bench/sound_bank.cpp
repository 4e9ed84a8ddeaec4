// Synthesis time of the generated sounds: each clip is made on its first load.
#include <benchmark/benchmark.h>

#include "sound/SoundBank.h"

// The clip name comes from each registration below, and the result goes to DoNotOptimize so the
// compiler cannot drop the synthesis as unused work.
static void BM_GenerateClip(benchmark::State& state, const char* name) {
    for (auto _ : state) benchmark::DoNotOptimize(Sound::SoundBank::Generate(name));
}
// The second argument only labels the row, here BM_GenerateClip/Tweet1; the string after it is
// what reaches Generate.
BENCHMARK_CAPTURE(BM_GenerateClip, Tweet1, "Sounds/Tweet1")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GenerateClip, Flap2, "Sounds/Flap2")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GenerateClip, Click, "Sounds/Click")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GenerateClip, Win, "Sounds/Win")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GenerateClip, CoinCollect, "Sounds/CoinCollect")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GenerateClip, Music1, "Sounds/Music1")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GenerateClip, Music2, "Sounds/Music2")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GenerateClip, Music3, "Sounds/Music3")->Unit(benchmark::kMillisecond);

// One iteration goes through the whole list from Names(), so the reported time is the sum over
// those clips, not a time per clip.
static void BM_GenerateAll(benchmark::State& state) {
    for (auto _ : state)
        for (const auto& name : Sound::SoundBank::Names()) benchmark::DoNotOptimize(Sound::SoundBank::Generate(name));
}
BENCHMARK(BM_GenerateAll)->Unit(benchmark::kMillisecond);
