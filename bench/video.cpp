// Four promotion video tiles playing on the level-complete strip at 1080 x 1920: the main-thread
// cost of a frame (the players' hand-over and the upload of new frames, then drawing), against
// the same four tiles showing still pictures. Decoding runs on the players' own threads and is
// not part of the frame. The goal: four playing tiles under 2 ms of main-thread time a frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "crosspromo/CrossPromoContainer.h"
#include "crosspromo/CrossPromoItem.h"
#include "crosspromo/PromoStore.h"
#include "crosspromo/PromoDownloader.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageFile.h"
#include "engine/render/RenderBackend.h"
#include "engine/ui/VideoPlayer.h"
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
const std::filesystem::path kMedia = std::filesystem::path(ROOST_ASSETS_DIR) / "../tools/promo-server/media";

struct Strip {
    explicit Strip(bool video) {
        engine::Log::SetConsoleEnabled(false);
        engine::Resources::SetRoot(ROOST_ASSETS_DIR);
        window = engine::Window::Create({.width = 1080, .height = 1920, .headless = true});
        runtime = std::make_unique<engine::Runtime>();
        engine::SceneManager::CreateScene("Bench");
        engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
        auto* canvasGo = engine::GameObject::Create("Canvas");
        canvasGo->AddComponent<engine::ui::RectTransform>();
        canvasGo->AddComponent<engine::ui::Canvas>();
        auto* strip = engine::ui::CreateUIObject("CrossPromoContainer", &canvasGo->transform());
        strip->SetAnchor({0.5f, 0});
        strip->pivot = {0.5f, 0};
        strip->sizeDelta = {1000, 180};
        strip->SetAnchoredPosition({0, 178});
        strip->gameObject().AddComponent<engine::ui::HorizontalLayoutGroup>()->spacing = 36;
        const char* pictures[] = {"promo-a.png", "promo-b.jpg", "promo-c.png", "promo-e.jpg"};
        for (int i = 0; i < 4; ++i) {
            auto* tile = engine::ui::CreateUIObject("CrossPromoItem" + std::to_string(i), strip);
            tile->sizeDelta = {164, 164};
            auto* image = tile->gameObject().AddComponent<engine::ui::Image>();
            if (video) {
                auto* player = tile->gameObject().AddComponent<engine::VideoPlayer>();
                player->targetImage = image;
                player->maxSide = 256;
                player->url = (kMedia / "promo-d.mp4").string();
                player->Play();
                players.push_back(player);
            } else {
                image->sprite = engine::ImageFile::Load((kMedia / pictures[i]).string());
            }
        }
        // Every player has its first frame before measuring.
        for (int n = 0; n < 2000; ++n) {
            bool all = true;
            for (auto* p : players) all = all && p->framesShown() > 0;
            if (all) break;
            runtime->Step(kDt);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::Runtime> runtime;
    std::vector<engine::VideoPlayer*> players;
};

void Run(benchmark::State& state, bool video) {
    Strip s(video);
    engine::Window& window = *s.window;
    s.runtime->onDraw = [&window] { window.Render(); };
    long long before = 0;
    for (auto* p : s.players) before += p->framesShown();
    for (auto _ : state) s.runtime->Step(kDt);
    s.runtime->onDraw = nullptr;
    long long after = 0;
    for (auto* p : s.players) after += p->framesShown();
    // Video frames put on the tiles per stepped frame (12 fps clips at 60 steps a second: 0.8).
    state.counters["video_frames_per_frame"] = static_cast<double>(after - before) / static_cast<double>(state.iterations());
    state.counters["commands"] = window.renderer().lastCommandCount();
}

void BM_FourVideoTiles(benchmark::State& state) { Run(state, true); }
BENCHMARK(BM_FourVideoTiles)->Unit(benchmark::kMillisecond);

void BM_FourStillTiles(benchmark::State& state) { Run(state, false); }
BENCHMARK(BM_FourStillTiles)->Unit(benchmark::kMillisecond);

// Filling the strip from the cache once the list has arrived: reconciling four cached entries and
// starting their pictures' decoding, within the frame the answer arrives in (the pictures decode
// off the main thread and reach the tiles in later frames, waited for outside the timing).
void BM_FillStripFromCache(benchmark::State& state) {
    namespace cp = CrossPromotion;
    engine::Log::SetConsoleEnabled(false);
    engine::Resources::SetRoot(ROOST_ASSETS_DIR);
    const auto dir = std::filesystem::temp_directory_path() / "roost-bench-promo";
    std::filesystem::remove_all(dir);
    engine::Application::SetPersistentDataPath(dir.string());
    auto runtime = std::make_unique<engine::Runtime>();
    engine::SceneManager::CreateScene("Bench");
    // The benchmark runs this more than once in one process: each run is a new start.
    cp::PromoStore::ResetForTests();
    cp::PromoDownloader::ResetForTests();
    cp::PromoStore::Instance()->Init();
    cp::CrossPromoServerResponse list{true, {}};
    const char* pictures[] = {"promo-a.png", "promo-b.jpg", "promo-c.png", "promo-e.jpg"};
    std::filesystem::create_directories(cp::PromoDownloader::CacheFolder());
    for (int i = 0; i < 4; ++i) {
        cp::CrossPromoData d{"https://cdn.test/" + std::string(pictures[i]), "com.bench.app" + std::to_string(i), 0, 1, "", true};
        d.unique_hash = cp::PromoDownloader::CacheName(d);
        std::filesystem::copy_file(kMedia / pictures[i], *cp::PromoDownloader::CachePath(d.unique_hash));
        cp::PromoStore::Instance()->SavePromoData.DicCrossPromo[d.package_name] = d;
        d.download_success = false;
        list.data.push_back(d);
    }
    int filled = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto* stripGo = engine::GameObject::Create("Strip");
        for (int i = 0; i < 4; ++i) {
            auto* tile = engine::ui::CreateUIObject("CrossPromoItem" + std::to_string(i), &stripGo->transform());
            auto* item = tile->gameObject().AddComponent<cp::CrossPromoItem>();
            auto* picture = engine::ui::CreateUIObject("Image", tile);
            item->ImageObj = picture->gameObject().AddComponent<engine::ui::Image>();
            item->CoverObj = &engine::ui::CreateUIObject("Cover", tile)->gameObject();
        }
        auto* strip = stripGo->AddComponent<cp::CrossPromoContainer>();
        for (const auto& d : list.data) engine::ImageFile::Forget(*cp::PromoDownloader::CachePath(cp::PromoDownloader::CacheName(d)));
        state.ResumeTiming();
        strip->APIGetDataSuccess(list);
        state.PauseTiming();
        auto count = [&] {
            int n = 0;
            for (const auto& ref : strip->items())
                if (ref && ref->ImageObj && ref->ImageObj->sprite && ref->gameObject().activeSelf()) ++n;
            return n;
        };
        for (int n = 0; n < 2000 && count() < 4; ++n) {
            runtime->Step(kDt);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        filled = count();
        engine::Destroy(stripGo);
        runtime->Step(kDt);
        state.ResumeTiming();
    }
    state.counters["tiles_filled"] = filled;
    runtime.reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FillStripFromCache)->Unit(benchmark::kMillisecond);

}  // namespace
