// A downloaded 4096 x 4096 picture (PNG or baseline JPEG; a progressive JPEG at 2048 x 2048, the
// largest size whose coefficients the decoder holds) decoded and reduced for a 164-pixel
// promotion tile: the work itself (on the worker's thread), and what the main thread pays per
// frame while it runs there:
// the frame's update and drawing, the hand-over and the upload of the small result. The goal:
// under 1 ms of main-thread time a frame while the picture decodes. Without threads (the web)
// the frame runs slices of the work itself, about Worker::kSliceBudgetSeconds a frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include <jpeglib.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Worker.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageFile.h"
#include "engine/render/PictureDecoder.h"
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

namespace fs = std::filesystem;
constexpr float kDt = 1.0f / 60.0f;
constexpr int kTile = 164;

// A picture with detail everywhere (so that neither format can skip work): soft waves of colour.
std::vector<unsigned char> Pixels(int side) {
    std::vector<unsigned char> rgb(static_cast<size_t>(side) * side * 3);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            unsigned char* p = &rgb[(static_cast<size_t>(y) * side + x) * 3];
            p[0] = static_cast<unsigned char>((x * 7 + y) & 0xFF);
            p[1] = static_cast<unsigned char>((x ^ y) & 0xFF);
            p[2] = static_cast<unsigned char>((y * 3) & 0xFF);
        }
    return rgb;
}

fs::path Picture(const char* kind) {
    const bool progressive = std::string(kind) == "progressive.jpg";
    const int side = progressive ? 2048 : 4096;
    const fs::path path = fs::temp_directory_path() / ("roost-bench-" + std::to_string(side) + "-" + kind);
    if (fs::exists(path)) return path;
    const auto rgb = Pixels(side);
    if (std::string(kind) == "png") {
        engine::PixelImage image;
        image.width = image.height = side;
        image.pixels.resize(static_cast<size_t>(side) * side);
        for (size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = {rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2], 255};
        image.SavePNG(path.string());
        return path;
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    jpeg_stdio_dest(&c, f);
    c.image_width = c.image_height = side;
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 85, TRUE);
    if (progressive) jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
        JSAMPROW row = const_cast<unsigned char*>(&rgb[static_cast<size_t>(c.next_scanline) * side * 3]);
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::fclose(f);
    return path;
}

const char* kKinds[] = {"png", "baseline.jpg", "progressive.jpg"};  // 4096, 4096, 2048 pixels

// The decoding work alone, as the worker does it.
void BM_DecodeForATile(benchmark::State& state) {
    const fs::path path = Picture(kKinds[state.range(0)]);
    state.SetLabel(kKinds[state.range(0)]);
    engine::PictureDecoder::Options options;
    options.fitWidth = options.fitHeight = kTile;
    options.maxSeconds = 60;
    int side = 0;
    for (auto _ : state) {
        engine::PictureDecoder decoder(path.string(), options);
        decoder.Finish();
        auto image = decoder.TakeImage();
        if (!image) state.SkipWithError(decoder.error().c_str());
        else side = image->width;
    }
    state.counters["kept_side"] = side;
}
BENCHMARK(BM_DecodeForATile)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// Frames of a scene with the tile while the picture decodes elsewhere: each iteration is one
// whole decode; the counters give the main thread's frame times while it ran, and the same
// scene's frames with nothing decoding (idle_*): the difference is what the decoding costs the
// main thread.
void MainThreadWhileDecoding(benchmark::State& state, bool threaded) {
    const fs::path path = Picture(kKinds[state.range(0)]);
    state.SetLabel(std::string(kKinds[state.range(0)]) + (threaded ? ", threads" : ", slices"));
    engine::Log::SetConsoleEnabled(false);
    engine::Resources::SetRoot(ROOST_ASSETS_DIR);
    auto window = engine::Window::Create({.width = 1080, .height = 1920, .headless = true});
    auto runtime = std::make_unique<engine::Runtime>();
    engine::SceneManager::CreateScene("Bench");
    engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
    auto* canvasGo = engine::GameObject::Create("Canvas");
    canvasGo->AddComponent<engine::ui::RectTransform>();
    canvasGo->AddComponent<engine::ui::Canvas>();
    auto* tile = engine::ui::CreateUIObject("Tile", &canvasGo->transform());
    tile->sizeDelta = {kTile, kTile};
    auto* image = tile->gameObject().AddComponent<engine::ui::Image>();
    runtime->onDraw = [&window] { window->Render(); };
    engine::Worker::SetThreaded(threaded);
    engine::PictureDecoder::Options options;
    options.fitWidth = options.fitHeight = kTile;
    options.maxSeconds = 60;
    using SteadyClock = std::chrono::steady_clock;
    auto frame = [&] {
        const auto start = SteadyClock::now();
        runtime->Step(kDt);
        const double ms = std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count();
        // A frame's budget of wall time passes between frames, as in the game.
        if (threaded) std::this_thread::sleep_for(std::chrono::microseconds(16667 - std::min<long long>(16000, static_cast<long long>(ms * 1000))));
        return ms;
    };
    // The same frames with nothing decoding: what the scene costs anyway.
    double idleWorst = 0, idleTotal = 0;
    for (int i = 0; i < 30; ++i) {
        const double ms = frame();
        idleWorst = std::max(idleWorst, ms);
        idleTotal += ms;
    }
    double worst = 0, total = 0;
    long long frames = 0;
    for (auto _ : state) {
        image->sprite = nullptr;
        bool done = false;
        engine::ImageFile::LoadAsync(path.string(), options, [&](std::shared_ptr<engine::Sprite> s, const std::string&) {
            image->sprite = std::move(s);
            done = true;
        });
        // Two more frames after it arrived: the hand-over and the upload of the result.
        for (int after = 0; after < 2;) {
            const double ms = frame();
            worst = std::max(worst, ms);
            total += ms;
            ++frames;
            if (done) ++after;
        }
    }
    state.counters["frames_per_decode"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["frame_ms_mean"] = frames ? total / static_cast<double>(frames) : 0;
    state.counters["frame_ms_max"] = worst;
    state.counters["idle_frame_ms_mean"] = idleTotal / 30;
    state.counters["idle_frame_ms_max"] = idleWorst;
    engine::Worker::SetThreaded(true);
    runtime->onDraw = nullptr;
}

void BM_MainThreadWhileDecoding(benchmark::State& state) { MainThreadWhileDecoding(state, true); }
BENCHMARK(BM_MainThreadWhileDecoding)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MainThreadWhileDecodingInSlices(benchmark::State& state) { MainThreadWhileDecoding(state, false); }
BENCHMARK(BM_MainThreadWhileDecodingInSlices)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
