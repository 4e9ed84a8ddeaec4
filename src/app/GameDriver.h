#pragma once
// Drives the running game the way a player and the operating system do: frames on the clock,
// taps on branches and on named interface elements, going to the background and back, quitting.
// Headless, every frame steps a fixed frame time as fast as the machine allows, paced to real
// time while outside work is pending (engine::OutsideWork); with a window the clock is the wall
// clock, paced to the frame cap.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Runtime;
class GameObject;
class Window;
}  // namespace engine

namespace app {

class GameDriver {
public:
    static constexpr float kFixedFrame = 1.0f / 60.0f;

    /// Without a window (tests) frames step the fixed frame time and nothing is drawn; a stepped
    /// window (the web page's ?headless=1) steps it too and draws every frame.
    GameDriver(engine::Runtime& runtime, engine::Window* window);
    ~GameDriver();

    /// One frame. False once the application has asked to quit.
    bool Step();
    void Frames(int n);
    /// Frames until `seconds` of real time have passed.
    void Wait(double seconds);
    /// Frames until the predicate holds (checked before each frame); false after maxSeconds.
    bool StepUntil(const std::function<bool()>& done, double maxSeconds);

    // Each returns an empty text on success, else why it cannot be done.
    /// A tap (down then up, one frame apart) on the screen point over branch `index`.
    std::string TapBranch(int index);
    /// A click on the active interface element with that object name or path (see FindByPath).
    std::string TapNamed(const std::string& name);
    /// What a finger at the element's place touches instead of it (a dialog's shade over a
    /// button), or null when a tap there reaches the element itself.
    static engine::GameObject* CoverOf(engine::GameObject& target);
    /// A key press and release as the window delivers them, one frame apart. Names: Escape,
    /// Return, Space, Tab, Backspace, Up, Down, Left, Right, F11, a-z, 0-9.
    std::string PressKey(const std::string& keyName);
    /// Focuses the input field (a tap), erases what it holds and types the text, as a keyboard.
    std::string TypeInto(const std::string& name, const std::string& text);
    /// The reachability the game sees and the answer of its internet probe: off, every web
    /// request fails; on, the probe's page answers with its marker.
    void SetNetwork(bool on);
    /// Screen point over the branch, or a reason in `error`.
    bool BranchScreenPoint(int index, engine::Vec2& out, std::string& error) const;

    void Background();
    void Foreground();
    /// Tells every component the application quits (the records are written), then stops.
    void Quit();
    bool quitting() const { return quit_; }

private:
    engine::Runtime& runtime_;
    engine::Window* window_;
    bool headless_;
    bool drawThisFrame_ = false;
    bool firstFrameTold_ = false;
    bool quit_ = false;
    double lastWall_ = -1;
};

/// The objects a name or a path suffix names: "BtnClose" any object of that name;
/// "PopupRate/BtnClose" one of that name with an ancestor named PopupRate (names in order from
/// the outermost, each an ancestor of the next, not necessarily its parent). Sibling order.
std::vector<engine::GameObject*> FindByPath(const std::string& path);
/// The first active one of them that takes clicks, or null.
engine::GameObject* FindClickable(const std::string& name);

}  // namespace app
