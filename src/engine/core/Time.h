#pragma once
// The two clocks of a frame. Game time advances by deltaTime = dt * timeScale; real time by dt
// regardless. Only the real main loop reads the wall clock; tests step fixed dt values. The
// calendar and the monotonic count of time rules are Clock.h's.
#include <cstdint>

namespace engine {

struct Time {
    static float deltaTime();
    static float unscaledDeltaTime();
    /// Game seconds since start.
    static double time();
    /// Real seconds since start.
    static double realtimeSinceStartup();
    static float timeScale();
    static void SetTimeScale(float scale);
    static std::int64_t frameCount();
};

}  // namespace engine
