// What a save of the player records costs: one committed, fully synced transaction per write.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/DataManager.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/storage/Preferences.h"
#include "engine/core/Resources.h"

namespace {

// A scratch data folder, so the benchmark never touches the player's own.
struct ScratchStore {
    ScratchStore() {
        std::string pattern = (std::filesystem::temp_directory_path() / "roost-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        folder = pattern;
        engine::Log::SetConsoleLevel(engine::LogLevel::Error);
        engine::Resources::SetRoot(ROOST_ASSETS_DIR);
        engine::Preferences::Close();
        engine::Application::SetPersistentDataPath(folder);
        DataManager::Reset();
    }
    ~ScratchStore() {
        DataManager::Reset();
        engine::Preferences::Close();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    std::string folder;
};

void BM_SaveGame(benchmark::State& state) {
    ScratchStore store;
    DataManager& dm = DataManager::Instance();
    int i = 0;
    for (auto _ : state) {
        dm.SaveGameData.NumLevelCompleted = ++i;
        dm.SaveGame();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SaveGame)->Unit(benchmark::kMicrosecond);

void BM_SetGem(benchmark::State& state) {
    ScratchStore store;
    DataManager& dm = DataManager::Instance();
    int i = 0;
    for (auto _ : state) dm.UserData.SetGem(++i);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetGem)->Unit(benchmark::kMicrosecond);

void BM_LoadAllRecords(benchmark::State& state) {
    ScratchStore store;
    DataManager::Instance().SaveGameData.unlockedBranchs = {0, 1, 2};
    DataManager::Instance().SaveGame();
    for (auto _ : state) {
        DataManager::Reset();
        benchmark::DoNotOptimize(&DataManager::Instance());
    }
}
BENCHMARK(BM_LoadAllRecords)->Unit(benchmark::kMicrosecond);

void BM_ParseSaveGameData(benchmark::State& state) {
    ScratchStore store;
    const std::string text = DataManager::Instance().SaveGameData.ToJsonText();
    for (auto _ : state) benchmark::DoNotOptimize(SaveGameData::Parse(text));
}
BENCHMARK(BM_ParseSaveGameData)->Unit(benchmark::kMicrosecond);

}  // namespace
