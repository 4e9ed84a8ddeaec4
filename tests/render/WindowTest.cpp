/*
 * Feeds made-up events to a window and checks what game code then sees, first on a headless window
 * and then on one opened through SDL's dummy driver. Events travel in two steps: PushEvent queues
 * them, and PumpEvents works through the queue, where pause, resume and quit reach components at
 * once. Pointer, key and text input shows up in the frame run after the pump, so those tests pump
 * first and call Frames second. A component on a collider logs what it receives, and the tests
 * compare that log with the expected one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class Recorder : public Component, public IPointerDownHandler {
public:
    std::vector<std::string> seen;
    int downs = 0;
    void OnApplicationPause(bool paused) override { seen.push_back(paused ? "pause" : "resume"); }
    void OnApplicationQuit() override { seen.push_back("quit"); }
    void OnPointerDown(const PointerEventData&) override { ++downs; }
    // Two separate checks fix the order of the log: a frame with both a key press and text gives
    // "u down" before "typed ab", whichever event was pushed first.
    void Update() override {
        if (Input::GetKeyDown(KeyFromChar('u'))) seen.push_back("u down");
        if (!Input::inputString().empty()) seen.push_back("typed " + Input::inputString());
    }
};

class WindowTest : public roost_test::EngineFixture {
protected:
    WindowTest() {
        window = Window::Create({.width = 540, .height = 960, .headless = true});
        GameObject::Create("Main Camera")->AddComponent<Camera>();
        GameObject* go = GameObject::Create("Top");
        go->transform().SetPosition({0, 4, 0});  // near the top of the screen
        // The box reaches from x -1 to 1 and y 3.5 to 4.5, the area the pointer test aims at.
        go->AddComponent<BoxCollider2D>()->size = {2, 1};
        recorder = go->AddComponent<Recorder>();
    }
    void Push(WindowEvent::Type type, Vec2 at = {}, KeyCode key = KeyCode::None, bool repeat = false) {
        WindowEvent e;
        e.type = type;
        e.position = at;
        e.key = key;
        e.repeat = repeat;
        window->PushEvent(e);
    }
    std::unique_ptr<Window> window;
    Recorder* recorder;
};

TEST_F(WindowTest, TheScreenTakesTheWindowsPixelSize) {
    EXPECT_EQ(Screen::width(), 540);
    EXPECT_EQ(Screen::height(), 960);
}

TEST_F(WindowTest, LeavingAndComingBackPauseOnceAndClosingQuits) {
    using T = WindowEvent::Type;
    Push(T::FocusLost);
    Push(T::Minimized);  // still away: no second pause
    EXPECT_TRUE(window->PumpEvents(*runtime));
    EXPECT_TRUE(window->backgrounded());
    // Two events report the return, yet the log below holds a single "resume".
    Push(T::Restored);
    Push(T::FocusGained);
    EXPECT_TRUE(window->PumpEvents(*runtime));
    Push(T::Quit);
    Push(T::FocusLost);  // after the quit: never handled
    EXPECT_FALSE(window->PumpEvents(*runtime));
    EXPECT_EQ(recorder->seen, (std::vector<std::string>{"pause", "resume", "quit"}));
}

TEST_F(WindowTest, PointerEventsArriveInTheNextFrameInScreenCoordinates) {
    using T = WindowEvent::Type;
    // Window points count from the top; (270, 96) is the top tenth of a 960-point window, where
    // the world point (0, 4) of a camera of size 5 lies.
    Push(T::PointerDown, {270, 96});
    window->PumpEvents(*runtime);
    EXPECT_EQ(recorder->downs, 0) << "queued, not delivered while the platform is read";
    Frames(1);
    EXPECT_EQ(recorder->downs, 1);
    // With 96 points to a world unit, 864 lies at y = 5 - 864 / 96 = -4, far below the box's lower
    // edge at 3.5.
    Push(T::PointerDown, {270, 864});  // near the bottom: nothing there
    window->PumpEvents(*runtime);
    Frames(1);
    EXPECT_EQ(recorder->downs, 1);
}

TEST_F(WindowTest, KeysAndTextLastOneFrameAndHeldKeysDoNotRepeat) {
    using T = WindowEvent::Type;
    Push(T::KeyDown, {}, KeyFromChar('u'));
    WindowEvent text;
    text.type = T::Text;
    text.text = "ab";
    window->PushEvent(text);
    window->PumpEvents(*runtime);
    // The second frame would log the press and the text again if either outlived the first.
    Frames(2);
    Push(T::KeyDown, {}, KeyFromChar('u'), true);  // auto-repeat while held
    window->PumpEvents(*runtime);
    Frames(1);
    EXPECT_TRUE(Input::GetKey(KeyFromChar('u')));
    Push(T::KeyUp, {}, KeyFromChar('u'));
    window->PumpEvents(*runtime);
    Frames(1);
    EXPECT_FALSE(Input::GetKey(KeyFromChar('u')));
    EXPECT_EQ(recorder->seen, (std::vector<std::string>{"u down", "typed ab"}));
}

}  // namespace

#include <cstdlib>

#include "engine/core/Application.h"

namespace {

// A real window on SDL's display-less video driver.
class RealWindowTest : public roost_test::EngineFixture {
protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        window = Window::Create({.width = 270, .height = 480});
        // A skip here keeps the test body from running, but TearDown still runs; resetting the
        // empty pointer there does nothing.
        if (!window) GTEST_SKIP() << "no dummy video driver";
    }
    void TearDown() override {
        // The window goes while the driver setting it was opened with is still in place.
        window.reset();
        ::unsetenv("SDL_VIDEODRIVER");
    }
    std::unique_ptr<Window> window;
};

TEST_F(RealWindowTest, DrawsAtTheWindowsSizeAndOpensOnlyWebAddresses) {
    EXPECT_FALSE(window->headless());
    EXPECT_EQ(Screen::width(), 270);
    auto* cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
    cam->backgroundColor = Color::Hex(0x336699);
    window->Render();
    const PixelImage shot = window->Capture();
    ASSERT_EQ(shot.width, 270);
    ASSERT_EQ(shot.height, 480);
    EXPECT_LE(shot.At(10, 10).DistanceTo(Color::Hex(0x336699)), 1);

    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "/usr/bin/xterm", "market://details?id=x"}) {
        // The same address is tried twice so that the count of 2 below proves each refusal is
        // logged, not just the first.
        Application::OpenURL(url);
        EXPECT_FALSE(Application::OpenURL(url)) << url;
        EXPECT_EQ(log->CountContaining(std::string("Open URL refused (only http and https addresses are opened): ") + url), 2) << url;
    }
}

TEST_F(RealWindowTest, FullscreenAndBackGivesTheWindowItsSizeAndTheScreenItsLayoutAgain) {
    window->SetFullscreen(true);
    EXPECT_TRUE(window->fullscreen());
    window->SetFullscreen(false);
    EXPECT_FALSE(window->fullscreen());
    EXPECT_EQ(window->pixelWidth(), 270);
    EXPECT_EQ(window->pixelHeight(), 480);
    EXPECT_EQ(Screen::width(), 270);
    EXPECT_EQ(Screen::height(), 480);
    // No insets are expected here, so the safe area is the full 270 by 480.
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, 270, 480}));
}

}  // namespace
