#pragma once
// The screen in pixels (origin bottom-left, y up) and its safe area.
#include <algorithm>

#include "engine/core/Math.h"

namespace engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool Contains(float px, float py) const { return px >= x && px <= x + width && py >= y && py <= y + height; }
    bool operator==(const Rect&) const = default;

    /// The upright box around four corners (of a turned or mirrored quad).
    static Rect Around(const Vec2 (&corners)[4]) {
        float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
        for (const Vec2& p : corners) {
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

enum class ScreenOrientation { Portrait, LandscapeLeft };

struct Screen {
    static int width();
    static int height();
    static float dpi();
    static void SetSize(int width, int height, float dpi = 96);
    /// The part of the screen free of notches and rounded corners; the whole screen on desktop.
    static Rect safeArea();
    static void SetSafeArea(Rect area);
    /// Portrait when the screen is at least as tall as it is wide.
    static ScreenOrientation orientation() { return height() >= width() ? ScreenOrientation::Portrait : ScreenOrientation::LandscapeLeft; }
    /// Whether the screen may dim while the game runs.
    static bool sleepAllowed();
    static void SetSleepAllowed(bool allowed);
};

}  // namespace engine
