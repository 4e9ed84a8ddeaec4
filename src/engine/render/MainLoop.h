#pragma once
// The frame loop around a Runtime and a Window. With a window it reads the wall clock and caps
// the rate at Application::targetFrameRate (60 when unset; vertical sync is a window option),
// sleeping between frames; headless it
// steps a fixed 1/60 s as fast as it can (in real time while outside work is pending, see
// OutsideWork) and draws only what is asked for (a screenshot).
#include <string>

namespace engine {

class Runtime;
class Window;

struct MainLoopOptions {
    /// Stop after this many frames (0: until quit).
    int frames = 0;
    /// Written after the last frame (headless or not), if set.
    std::string screenshot;
};

/// Runs until the window closes, Application::Quit, or the frame count; returns an exit code.
int RunMainLoop(Runtime& runtime, Window& window, const MainLoopOptions& options);

}  // namespace engine
