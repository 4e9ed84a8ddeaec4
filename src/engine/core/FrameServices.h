#pragma once
// Process-wide services that want a call once per frame (the HTTP client polls its transfers
// here). The frame step runs them right after posted work, on the main thread.
#include <functional>

namespace engine {

class FrameServices {
public:
    /// Adds a per-frame call; returns its id for Remove.
    static int Add(std::function<void()> poll);
    static void Remove(int id);
    /// Runs every service once (called by Runtime::Step).
    static void Run();
};

}  // namespace engine
