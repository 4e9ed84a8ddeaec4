// roost: the game. With no options it starts the full game in a window: boot, loading, game.
// The automation interface (documented in README.md) drives it off-screen for tests, operators
// and QA: --headless, --script, --autoplay, --log, --data-dir, --assets.
#include <cstdio>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "app/Autoplay.h"
#include "app/GameDriver.h"
#include "app/GameDump.h"
#include "app/ScriptRunner.h"
#include "app/TestLevelDriver.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/FrameStats.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/render/LibraryLog.h"
#include "engine/render/MainLoop.h"
#include "engine/storage/FolderLock.h"
#include "engine/storage/Preferences.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/audio/SdlAudio.h"
#include "engine/render/Window.h"
#include "engine/ui/EventSystem.h"
#include "data/GameConfig.h"
#include "flow/LevelSceneManager.h"
#include "flow/MainController.h"
#include "scenes/BoardContent.h"
#include "scenes/GameScenes.h"
#include "sound/SoundBank.h"
#include "sdk/EventLog.h"

namespace {

// A headless run whose records could not be saved.
constexpr int kExitNotSaved = 3;
// Another game holds the data folder.
constexpr int kExitAlreadyRunning = 4;

const char* kUsage =
    "usage: roost [options]\n"
    "  --data-dir DIR      player data folder (default: $XDG_DATA_HOME/roost)\n"
    "  --assets DIR        packaged resources (default: assets/ next to the executable)\n"
    "  --headless          no window: off-screen, silent, a fixed 1/60 s step as fast as it goes\n"
    "                      (in real time while a download or a video start is under way)\n"
    "  --log FILE          append every log line to FILE\n"
    "  --script FILE       run the commands of FILE (see README.md), then quit\n"
    "  --autoplay [N]      play N levels (default 1) by itself, then quit\n"
    "  --frames N          stop after N frames\n"
    "  --screenshot FILE   write the last frame as PNG\n"
    "  --size WxH          window (or off-screen) size in pixels\n"
    "  --fullscreen        start fullscreen (F11 toggles)\n"
    "  --gpu               draw through the graphics driver instead of in memory\n"
    "  --stats             at exit, print frame time percentiles, frames over budget and peak memory\n"
    "  --now ISO8601       headless: the clock starts at this local date-time (an offset may be given)\n"
    "  --test-level N      open the stand-alone board test scene on classic level N instead\n"
    "  --version           print the version and stop\n"
    "  --help              this text\n";

// Accepts whole decimal numbers from 0 to 1000000000, a limit that keeps the cast to int in range.
// For an empty text *end is zero as well, so the test of s[0] is what rejects it; "12x" is
// rejected because end stops at the x.
bool ParseInt(const char* s, int& out) {
    char* end = nullptr;
    const long v = std::strtol(s, &end, 10);
    if (!s[0] || *end || v < 0 || v > 1000000000) return false;
    out = static_cast<int>(v);
    return true;
}

// Splits at the first x, so "1280x720" gives 1280 and 720, and each side must lie between 16 and
// 16384. On failure w or h may already have been written, so the caller must not go on with them.
bool ParseSize(const char* s, int& w, int& h) {
    const char* x = std::strchr(s, 'x');
    if (!x) return false;
    const std::string a(s, x);
    return ParseInt(a.c_str(), w) && ParseInt(x + 1, h) && w >= 16 && h >= 16 && w <= 16384 && h <= 16384;
}

// Returns the exit code for wrong usage, so main() can report and leave in one statement. A null
// arg leaves out the colon and the argument.
int Fail(const char* what, const char* arg) {
    std::fprintf(stderr, "roost: %s%s%s\n%s", what, arg ? ": " : "", arg ? arg : "", kUsage);
    return 2;
}

struct Options {
    int testLevel = 0;  // 0: the full game
    // Zero means that no limit was given, since the option itself refuses values below 1. The same
    // holds for autoplayLevels.
    int frames = 0;
    int autoplayLevels = 0;
    bool headless = false;
    bool fullscreen = false;
    // Stays empty without --now, and a headless clock then starts from the current time.
    std::optional<engine::Clock::UtcTime> now;
    std::string screenshot, script, logFile;
    engine::WindowOptions window;
};

// The stand-alone board scene: the board alone on one classic level.
int RunTestLevel(engine::Runtime& runtime, engine::Window& win, const Options& o) {
    // The scene has to be registered before the next line asks for it.
    Scenes::BoardContent::RegisterBoardTestScene(o.testLevel);
    engine::SceneManager::LoadScene(Scenes::BoardContent::BOARD_TEST_SCENE);
    engine::GameObject* driverObject = engine::GameObject::Create("TestLevelDriver");
    // Keeps the driver object across scene loads; its result is read through the driver pointer
    // after the main loop.
    engine::SceneManager::DontDestroyOnLoad(driverObject);
    auto* driver = driverObject->AddComponent<app::TestLevelDriver>();
    const bool autoplay = o.autoplayLevels > 0;
    // These fields are filled in before the main loop runs, because the driver looks at autoplay
    // just once, in its Start().
    driver->level = o.testLevel;
    driver->autoplay = autoplay;
    driver->verbose = autoplay;
    // The driver ends the run by itself only when it is headless and has no frame limit. In a
    // window the scene stays open after the level.
    driver->quitWhenDone = autoplay && o.headless && o.frames == 0;
    engine::MainLoopOptions loop;
    // Headless with neither a frame count nor autoplay gives 1 frame. With --frames 30 it is 30,
    // and headless autoplay gives 0, where the driver's own quit ends the loop.
    loop.frames = o.frames == 0 && o.headless && !autoplay ? 1 : o.frames;
    loop.screenshot = o.screenshot;
    int code = engine::RunMainLoop(runtime, win, loop);
    // An unsolved level fails the run, but just when the driver was to end it. A frame limit may
    // cut the level short, so the result is not judged then.
    if (code == 0 && autoplay && driver->quitWhenDone && !driver->won()) code = 1;
    return code;
}

bool InGame() {
    auto* main = Scenes::RunningMain();
    return main && main->LevelSceneManager && main->LevelSceneManager->hasStarted();
}

int RunGame(engine::Runtime& runtime, engine::Window& win, const Options& o) {
    Scenes::RegisterGameScenes();
    engine::SceneManager::LoadScene(Scenes::BOOT);
    app::GameDriver driver(runtime, &win);
    int code = 0;
    const auto shoot = [&](const std::string& file) -> std::string {
        return win.SaveScreenshot(file) ? "" : "could not write " + file;
    };

    if (!o.script.empty()) {
        std::ifstream in(o.script);
        if (!in) {
            std::fprintf(stderr, "roost: cannot read the script %s\n", o.script.c_str());
            return 2;
        }
        app::ScriptRunner runner(driver, shoot);
        const auto result = runner.Run(in, o.script);
        if (!result.ok) {
            std::fprintf(stderr, "roost: %s\n", result.error.c_str());
            engine::Log::Error(result.error);
            code = 1;
        }
    } else if (o.autoplayLevels > 0) {
        // Play starts once the game scene is up (the loading gate may take its 7 s).
        if (!driver.StepUntil(InGame, 60)) {
            std::fprintf(stderr, "roost: the game scene never started\n");
            code = 1;
        } else {
            app::Autoplay autoplay(driver);
            const auto result = autoplay.Play(o.autoplayLevels);
            std::printf("autoplay: %d of %d level(s) won\n", result.levelsWon, o.autoplayLevels);
            if (!result.ok) {
                std::fprintf(stderr, "roost: autoplay: %s\n", result.error.c_str());
                code = 1;
            }
        }
    } else if (engine::Platform::web()) {
        // The page: the game plays until the tab goes; roost.run scripts run between frames and
        // the game plays on after them.
        // A stepped page (?headless=1) moves only while a script runs, as a headless run does, so
        // the canvas holds the frame the script ended on.
        engine::Platform::page::SetDumpProvider([] { return app::GameDump().dump(); });
        bool playing = driver.Step();  // the first frame, on the canvas before any script
        while (playing) {
            if (auto text = engine::Platform::page::TakeScript()) {
                std::istringstream in(*text);
                app::ScriptRunner runner(driver, shoot);
                runner.quitEndsGame = false;
                const auto result = runner.Run(in, "script");
                if (!result.ok) engine::Log::Error(result.error);
                engine::Platform::page::FinishScript(result.ok ? 0 : 1, result.error);
            } else if (win.stepped()) {
                engine::Platform::EndFrame(0.02);  // waits for the next script
            } else {
                playing = driver.Step();
            }
        }
    } else if (o.frames > 0 || o.headless) {
        // A headless run with nothing to stop it would never end.
        driver.Frames(o.frames > 0 ? o.frames : 1);
    } else {
        while (driver.Step()) {
        }
    }
    if (!o.screenshot.empty() && !win.SaveScreenshot(o.screenshot)) code = code ? code : 1;
    driver.Quit();
    return code;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // Blocks of a megabyte and more (pictures, the solvers' tables) are mapped on their own and
    // go back to the system when freed. Left to itself the allocator raises that bar after the
    // first such free, and the tables of searches made one after another on two threads then
    // stay resident side by side.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
    Options o;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (!std::strcmp(a, "--help") || !std::strcmp(a, "-h")) {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (!std::strcmp(a, "--version")) {
            std::printf("roost %s\n", engine::Application::version().c_str());
            return 0;
        } else if (!std::strcmp(a, "--test-level")) {
            if (!hasValue || !ParseInt(argv[++i], o.testLevel) || o.testLevel < 1)
                return Fail("--test-level needs a level number", nullptr);
        } else if (!std::strcmp(a, "--frames")) {
            if (!hasValue || !ParseInt(argv[++i], o.frames) || o.frames < 1) return Fail("--frames needs a positive count", nullptr);
        } else if (!std::strcmp(a, "--screenshot")) {
            if (!hasValue) return Fail("--screenshot needs a file", nullptr);
            o.screenshot = argv[++i];
        } else if (!std::strcmp(a, "--size")) {
            if (!hasValue || !ParseSize(argv[++i], o.window.width, o.window.height)) return Fail("--size needs WxH", nullptr);
        } else if (!std::strcmp(a, "--assets")) {
            if (!hasValue) return Fail("--assets needs a folder", nullptr);
            engine::Resources::SetRoot(argv[++i]);
        } else if (!std::strcmp(a, "--data-dir")) {
            if (!hasValue) return Fail("--data-dir needs a folder", nullptr);
            engine::Application::SetPersistentDataPath(argv[++i]);
        } else if (!std::strcmp(a, "--log")) {
            if (!hasValue) return Fail("--log needs a file", nullptr);
            o.logFile = argv[++i];
        } else if (!std::strcmp(a, "--script")) {
            if (!hasValue) return Fail("--script needs a file", nullptr);
            o.script = argv[++i];
        } else if (!std::strcmp(a, "--autoplay")) {
            o.autoplayLevels = 1;
            if (hasValue && argv[i + 1][0] != '-') {
                if (!ParseInt(argv[++i], o.autoplayLevels) || o.autoplayLevels < 1)
                    return Fail("--autoplay takes a positive number of levels", nullptr);
            }
        } else if (!std::strcmp(a, "--now")) {
            if (!hasValue || !(o.now = engine::Clock::ParseIso8601(argv[++i])))
                return Fail("--now needs a date-time such as 2026-12-24T10:00:00", nullptr);
        } else if (!std::strcmp(a, "--headless")) {
            o.headless = true;
        } else if (!std::strcmp(a, "--fullscreen")) {
            o.fullscreen = true;
        } else if (!std::strcmp(a, "--stats")) {
            engine::FrameStats::Enable();
        } else if (!std::strcmp(a, "--gpu")) {
            o.window.gpu = true;
        } else {
            return Fail("unknown option", a);
        }
    }
    if (!o.script.empty() && o.autoplayLevels > 0) return Fail("--script and --autoplay do not mix", nullptr);
    if (o.now && !o.headless) return Fail("--now sets the clock of --headless runs; a window follows the wall clock", nullptr);
    if (!o.script.empty() && o.testLevel > 0) return Fail("--script drives the full game, not --test-level", nullptr);

    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
    std::shared_ptr<engine::FileLogSink> logSink;
    if (!o.logFile.empty()) {
        logSink = std::make_shared<engine::FileLogSink>(o.logFile);
        if (!logSink->ok()) {
            std::fprintf(stderr, "roost: cannot write the log %s\n", o.logFile.c_str());
            return 2;
        }
        engine::Log::AddSink(logSink);
    }
    engine::RouteLibraryLogs();  // FFmpeg's and SDL's messages join ours
    // One game per data folder: a second one would overwrite the first one's records.
    engine::FolderLock dataLock;
    if (dataLock.Acquire(engine::Application::persistentDataPath()) == engine::FolderLock::Result::Busy) {
        std::fprintf(stderr, "roost: the game is already running on %s\n", engine::Application::persistentDataPath().c_str());
        return kExitAlreadyRunning;
    }
    (void)engine::Resources::root();
    Consts::GameConfig::Instance().LoadSwitches();  // the packaged switches, before anything reads them
    // Every address the game opens is on the record, headless or not.
    engine::Application::AddUrlListener([](const std::string& url) {
        sdk::EventLog::AppendFields("system", "open_url", engine::Json{{"url", url}});
    });
    Sound::SoundBank::Install();  // the game's sounds are synthesised on first use

    // Headless, the calendar steps with the frames (from --now or the wall clock); a window
    // follows the wall clock.
    // The page's ?headless=1 steps the clock as headless runs do, drawing every frame.
    o.window.steppedClock = engine::Platform::web() && engine::Platform::page::Query("headless") == "1";
    if (o.headless || o.window.steppedClock) engine::Clock::StepFrom(o.now ? *o.now : engine::Clock::Utc());
    else engine::Clock::FollowWallClock();
    o.window.headless = o.headless;
    o.window.fullscreen = o.fullscreen;
    o.window.vsync = false;
    o.window.title = "Roost " + engine::Application::version();
    o.window.iconPath = (engine::Resources::root() / "Icon/roost.svg").string();
    auto win = engine::Window::Create(o.window);
    if (!win) {
        std::fprintf(stderr, "roost: no window could be opened (try --headless)\n");
        return 1;
    }
    if (!o.headless)
        if (auto audio = engine::SdlAudio::Open()) engine::Audio::SetBackend(std::move(audio));

    int code = 0;
    {
        engine::Runtime runtime;
        engine::ui::EventSystem::Install();
        code = o.testLevel > 0 ? RunTestLevel(runtime, *win, o) : RunGame(runtime, *win, o);
    }
    // A headless run is a check: progress that could not be kept fails it.
    if (code == 0 && o.headless && engine::Preferences::SaveFailed()) code = kExitNotSaved;
    engine::Preferences::Close();
    engine::Audio::SetBackend(nullptr);
    win.reset();
    if (logSink) engine::Log::RemoveSink(logSink);
    if (const auto* stats = engine::FrameStats::Active()) std::printf("roost: %s\n", stats->Report().c_str());
    return code;
}
