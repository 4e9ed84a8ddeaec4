// What a save of the player records costs: one committed transaction per write (write-ahead
// log, synced at checkpoints rather than at every commit).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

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

// Other processes hammering the same disk: each writes 1 MiB blocks to a file beside the store
// and syncs after every one, until it is stopped.
struct DiskLoad {
    DiskLoad(const std::string& folder, int writers) {
        for (int w = 0; w < writers; ++w) {
            const std::string file = folder + "/load-" + std::to_string(w) + ".bin";
            const pid_t pid = fork();
            if (pid == 0) {
                const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
                if (fd < 0) _exit(1);
                std::vector<char> block(1 << 20, 'x');
                for (int n = 0;; ++n) {
                    if (n % 64 == 0) (void)lseek(fd, 0, SEEK_SET);  // keep the file at 64 MiB
                    if (::write(fd, block.data(), block.size()) < 0) _exit(1);
                    fdatasync(fd);
                }
            }
            if (pid > 0) children.push_back(pid);
        }
    }
    ~DiskLoad() {
        for (pid_t pid : children) kill(pid, SIGKILL);
        for (pid_t pid : children) waitpid(pid, nullptr, 0);
    }
    std::vector<pid_t> children;
};

// The main thread's time per save while other processes write and sync: the percentiles are
// what a frame feels (a save happens on the main thread between frames).
void BM_SaveGameUnderDiskLoad(benchmark::State& state) {
    ScratchStore store;
    DataManager& dm = DataManager::Instance();
    DiskLoad load(store.folder, static_cast<int>(state.range(0)));
    std::vector<double> micros;
    micros.reserve(1 << 16);
    int i = 0;
    for (auto _ : state) {
        dm.SaveGameData.NumLevelCompleted = ++i;
        const auto start = std::chrono::steady_clock::now();
        dm.SaveGame();
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(micros.begin(), micros.end());
    auto at = [&](double q) { return micros[std::min(micros.size() - 1, static_cast<size_t>(q * micros.size()))]; };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = micros.back();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SaveGameUnderDiskLoad)->Arg(0)->Arg(2)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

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
