// roost: the game's executable. Until the full start-up exists it opens the stand-alone board
// test scene on a classic level, in a window or off-screen.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "app/TestLevelDriver.h"
#include "data/GameConfig.h"
#include "engine/Application.h"
#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/MainLoop.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SdlAudio.h"
#include "engine/Window.h"
#include "engine/ui/EventSystem.h"
#include "scenes/BoardContent.h"
#include "scenes/SoundBank.h"

namespace {

const char* kUsage =
    "usage: roost [options]\n"
    "  --test-level N      open the board test scene on classic level N (default 1)\n"
    "  --autoplay          play the level by itself, printing each move\n"
    "  --headless          no window: run off-screen on a fixed 1/60 s step, silent\n"
    "  --frames N          stop after N frames\n"
    "  --screenshot FILE   write the last frame as PNG\n"
    "  --size WxH          window (or off-screen) size in pixels\n"
    "  --fullscreen        start fullscreen (F11 toggles)\n"
    "  --gpu               draw through the graphics driver instead of in memory\n"
    "  --assets DIR        packaged resources (default: assets/ next to the executable)\n"
    "  --data-dir DIR      player data folder (default: $XDG_DATA_HOME/roost)\n"
    "  --help              this text\n"
    "keys in the test scene: U undo, S shuffle mode, B extra branch, Esc quit\n";

bool ParseInt(const char* s, int& out) {
    char* end = nullptr;
    const long v = std::strtol(s, &end, 10);
    if (!s[0] || *end || v < 0 || v > 1000000000) return false;
    out = static_cast<int>(v);
    return true;
}

bool ParseSize(const char* s, int& w, int& h) {
    const char* x = std::strchr(s, 'x');
    if (!x) return false;
    const std::string a(s, x);
    return ParseInt(a.c_str(), w) && ParseInt(x + 1, h) && w >= 16 && h >= 16 && w <= 16384 && h <= 16384;
}

int Fail(const char* what, const char* arg) {
    std::fprintf(stderr, "roost: %s%s%s\n%s", what, arg ? ": " : "", arg ? arg : "", kUsage);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int level = 1, frames = 0;
    bool autoplay = false, headless = false, fullscreen = false;
    std::string screenshot;
    engine::WindowOptions window;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (!std::strcmp(a, "--help") || !std::strcmp(a, "-h")) {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (!std::strcmp(a, "--test-level")) {
            if (!hasValue || !ParseInt(argv[++i], level) || level < 1) return Fail("--test-level needs a level number", nullptr);
        } else if (!std::strcmp(a, "--frames")) {
            if (!hasValue || !ParseInt(argv[++i], frames) || frames < 1) return Fail("--frames needs a positive count", nullptr);
        } else if (!std::strcmp(a, "--screenshot")) {
            if (!hasValue) return Fail("--screenshot needs a file", nullptr);
            screenshot = argv[++i];
        } else if (!std::strcmp(a, "--size")) {
            if (!hasValue || !ParseSize(argv[++i], window.width, window.height)) return Fail("--size needs WxH", nullptr);
        } else if (!std::strcmp(a, "--assets")) {
            if (!hasValue) return Fail("--assets needs a folder", nullptr);
            engine::Resources::SetRoot(argv[++i]);
        } else if (!std::strcmp(a, "--data-dir")) {
            if (!hasValue) return Fail("--data-dir needs a folder", nullptr);
            engine::Application::SetPersistentDataPath(argv[++i]);
        } else if (!std::strcmp(a, "--autoplay")) {
            autoplay = true;
        } else if (!std::strcmp(a, "--headless")) {
            headless = true;
        } else if (!std::strcmp(a, "--fullscreen")) {
            fullscreen = true;
        } else if (!std::strcmp(a, "--gpu")) {
            window.gpu = true;
        } else {
            return Fail("unknown option", a);
        }
    }
    // A headless run with nothing to stop it would never end.
    if (headless && frames == 0 && !autoplay) frames = 1;

    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
    (void)engine::Resources::root();
    SoundBank::Install();  // the game's sounds are synthesised on first use
    // Until the packaged classic series exists, the small board test series stands in for it.
    if (!engine::Resources::Find("levels/ClassicLevelQGD", {".json"}))
        if (auto series = engine::Resources::LoadText("levels/BoardTestSeries.json"))
            Consts::GameConfig::Instance().CustomClassicLevel = *series;
    engine::Application::SetTargetFrameRate(60);
    engine::Application::SetVSyncCount(0);

    window.headless = headless;
    window.fullscreen = fullscreen;
    window.vsync = engine::Application::vSyncCount() > 0;
    auto win = engine::Window::Create(window);
    if (!win) {
        std::fprintf(stderr, "roost: no window could be opened (try --headless)\n");
        return 1;
    }
    if (!headless)
        if (auto audio = engine::SdlAudio::Open()) engine::Audio::SetBackend(std::move(audio));

    int code = 0;
    {
        engine::Runtime runtime;
        engine::ui::EventSystem::Install();
        Puzzle::BoardContent::RegisterBoardTestScene(level);
        const bool verbose = autoplay;
        engine::SceneManager::LoadScene(Puzzle::BoardContent::BOARD_TEST_SCENE);
        engine::GameObject* driverObject = engine::GameObject::Create("TestLevelDriver");
        engine::SceneManager::DontDestroyOnLoad(driverObject);
        auto* driver = driverObject->AddComponent<app::TestLevelDriver>();
        driver->level = level;
        driver->autoplay = autoplay;
        driver->verbose = verbose;
        driver->quitWhenDone = autoplay && headless && frames == 0;
        engine::MainLoopOptions loop;
        loop.frames = frames;
        loop.screenshot = screenshot;
        code = engine::RunMainLoop(runtime, *win, loop);
        if (code == 0 && autoplay && driver->quitWhenDone && !driver->won()) code = 1;
    }
    engine::Audio::SetBackend(nullptr);
    win.reset();
    return code;
}
