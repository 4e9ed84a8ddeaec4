// A whole frame (update, draw list, software rasterising) of a full 12-branch board at
// 1080 x 1920, off-screen. The frame budget is 16.7 ms; the goal is under a quarter of it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "board/GameController.h"
#include "engine/render/DrawList.h"
#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderBackend.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/render/Screen.h"
#include "engine/render/SoftwareRaster.h"
#include "engine/render/Window.h"
#include "scenes/BoardContent.h"
#include "BenchBoards.h"

namespace {

using Board = bench::SceneBoard;
using bench::kDt;

Board& TheBoard() {
    static Board board;
    return board;
}

void BM_FullBoardFrame(benchmark::State& state) {
    Board& b = TheBoard();
    engine::Window& window = *b.window;
    b.runtime->onDraw = [&window] { window.Render(); };
    for (auto _ : state) b.runtime->Step(kDt);
    b.runtime->onDraw = nullptr;
    state.counters["branches"] = b.game->BranchCount();
    state.counters["commands"] = window.renderer().lastCommandCount();
    // Share of the screen the last frame drew again (1: whole; less: only the changed parts).
    state.counters["drawn"] = static_cast<double>(window.renderer().lastDrawnPixels()) / (1080.0 * 1920.0);
}
BENCHMARK(BM_FullBoardFrame)->Unit(benchmark::kMillisecond);

// Frames with runs in the air: every branch with birds sends its top run to the next branch
// that takes it, and the frames are timed while they fly (their bowed paths, the wings beating).
void BM_FullBoardFrameInFlight(benchmark::State& state) {
    Board& b = TheBoard();
    engine::Window& window = *b.window;
    b.runtime->onDraw = [&window] { window.Render(); };
    int flying = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (b.game->BirdFlyingStatus().empty() || flying == 0) {
            for (int from = 0; from < b.game->BranchCount(); ++from)
                for (int to = 0; to < b.game->BranchCount(); ++to)
                    if (b.game->IsValidMove(b.game->GetBranch(from), b.game->GetBranch(to))) {
                        b.game->OnClickHandle(b.game->GetBranch(from));
                        b.game->OnClickHandle(b.game->GetBranch(to));
                        break;
                    }
            flying = 40;  // about two thirds of a flight
        }
        state.ResumeTiming();
        b.runtime->Step(kDt);
        --flying;
    }
    b.runtime->onDraw = nullptr;
    int pending = 0;
    for (const auto& [bird, p] : b.game->BirdFlyingStatus()) pending += p;
    state.counters["pending"] = pending;
}
BENCHMARK(BM_FullBoardFrameInFlight)->Unit(benchmark::kMillisecond);

// The same with every command drawn every frame (no kept frame start): the cost of a frame in
// which the background and the perches change.
void BM_FullBoardFrameDrawingEverything(benchmark::State& state) {
    Board& b = TheBoard();
    engine::Window& window = *b.window;
    window.renderer().SetReuseFrameStart(false);
    b.runtime->onDraw = [&window] { window.Render(); };
    for (auto _ : state) b.runtime->Step(kDt);
    b.runtime->onDraw = nullptr;
    window.renderer().SetReuseFrameStart(true);
}
BENCHMARK(BM_FullBoardFrameDrawingEverything)->Unit(benchmark::kMillisecond);

void BM_FullBoardUpdateOnly(benchmark::State& state) {
    Board& b = TheBoard();
    for (auto _ : state) b.runtime->Step(kDt);
}
BENCHMARK(BM_FullBoardUpdateOnly)->Unit(benchmark::kMillisecond);

void BM_FullBoardDrawList(benchmark::State& state) {
    TheBoard();
    engine::DrawList list;
    for (auto _ : state) {
        engine::BuildFrame(list);
        benchmark::DoNotOptimize(list.commands.data());
    }
    state.counters["commands"] = static_cast<double>(list.commands.size());

}
BENCHMARK(BM_FullBoardDrawList)->Unit(benchmark::kMicrosecond);

// Ten solved branches release their forty birds at once: every bird flies off with its trail.
void BM_ReleaseWithTrails(benchmark::State& state) {
    Board& b = TheBoard();
    engine::Window& window = *b.window;
    int frame = 0;
    std::int64_t particles = 0;
    const std::int64_t madeBefore = window.renderer().picturesMade();
    for (auto _ : state) {
        if (frame % 90 == 0) {
            state.PauseTiming();
            Puzzle::LevelData level(12);
            for (int k = 0; k < 40; ++k) level[static_cast<size_t>(k / 4)].push_back(k / 4);
            b.runtime->onDraw = nullptr;
            b.game->InitLevel(level);
            b.runtime->Advance(1.6, kDt);  // landed and settled: the release starts
            b.runtime->onDraw = [&window] { window.Render(); };
            state.ResumeTiming();
        }
        b.runtime->Step(kDt);
        ++frame;
    }
    b.runtime->onDraw = nullptr;
    for (auto* ps : engine::FindObjectsOfType<engine::ParticleSystem>()) particles += static_cast<std::int64_t>(ps->particles().size());
    state.counters["particles"] = static_cast<double>(particles);
    state.counters["commands"] = window.renderer().lastCommandCount();
    // New rasters per frame once the first runs made the ones this scene needs.
    state.counters["rasters"] = benchmark::Counter(static_cast<double>(window.renderer().picturesMade() - madeBefore),
                                                   benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ReleaseWithTrails)->Unit(benchmark::kMillisecond);


// The rasteriser alone: pictures turned, scaled and tinted onto a 1080 x 1920 target, the way
// birds (a round body, clear around it) and trail dots (small, tinted) are drawn.
struct Blits {
    Blits() {
        target.assign(static_cast<size_t>(kW) * kH, 0xff336699u);
        for (int y = 0; y < kPic; ++y)
            for (int x = 0; x < kPic; ++x) {
                const float dx = (static_cast<float>(x) + 0.5f) / kPic * 2 - 1, dy = (static_cast<float>(y) + 0.5f) / kPic * 2 - 1;
                const float d = std::sqrt(dx * dx + dy * dy);
                const auto a = static_cast<std::uint32_t>(std::clamp((1 - d) * 4.f, 0.f, 1.f) * 255.f);
                picture[static_cast<size_t>(y * kPic + x)] = (a << 24) | (static_cast<std::uint32_t>(x * 3) << 16) | static_cast<std::uint32_t>(y * 2);
            }
    }
    // A quad of size s turned by `angle` about (cx, cy).
    static void Quad(float cx, float cy, float s, float angle, engine::Vec2 out[4]) {
        const float c = std::cos(angle) * s / 2, n = std::sin(angle) * s / 2;
        out[0] = {cx - c + n, cy - n - c};
        out[1] = {cx + c + n, cy + n - c};
        out[2] = {cx + c - n, cy + n + c};
        out[3] = {cx - c - n, cy - n + c};
    }
    static constexpr int kW = 1080, kH = 1920, kPic = 96;
    std::vector<std::uint32_t> target;
    std::vector<std::uint32_t> picture = std::vector<std::uint32_t>(kPic * kPic);
};

void BM_BlitTurnedPictures(benchmark::State& state) {
    Blits b;
    const engine::raster::Target out{b.target.data(), Blits::kW, Blits::kH, Blits::kW};
    const engine::raster::Image image{b.picture.data(), Blits::kPic, Blits::kPic, Blits::kPic};
    const auto tint = state.range(0) ? engine::raster::Tint{255, 200, 120, 230} : engine::raster::Tint{};
    float angle = 0;
    for (auto _ : state) {
        for (int i = 0; i < 40; ++i) {
            engine::Vec2 q[4];
            Blits::Quad(static_cast<float>(100 + (i % 8) * 120), static_cast<float>(200 + (i / 8) * 300), 150, angle + static_cast<float>(i), q);
            engine::raster::BlitAffine(out, image, q, {0, 0}, {1, 1}, tint);
        }
        angle += 0.01f;
        benchmark::DoNotOptimize(b.target.data());
    }
}
BENCHMARK(BM_BlitTurnedPictures)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_BlitTintedDots(benchmark::State& state) {
    Blits b;
    const engine::raster::Target out{b.target.data(), Blits::kW, Blits::kH, Blits::kW};
    const engine::raster::Image image{b.picture.data(), Blits::kPic, Blits::kPic, Blits::kPic};
    float t = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            engine::Vec2 q[4];
            const float s = 12 + static_cast<float>(i % 7) * 3 + t;
            Blits::Quad(static_cast<float>(40 + (i % 40) * 25), static_cast<float>(60 + (i / 40) * 70), s, 0, q);
            engine::raster::BlitAffine(out, image, q, {0, 0}, {1, 1}, engine::raster::Tint{static_cast<std::uint32_t>(i % 256), 180, 90, 200});
        }
        t = t > 5 ? 0 : t + 0.1f;
        benchmark::DoNotOptimize(b.target.data());
    }
}
BENCHMARK(BM_BlitTintedDots)->Unit(benchmark::kMicrosecond);

}  // namespace
