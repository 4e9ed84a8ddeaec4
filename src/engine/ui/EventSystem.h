#pragma once
// Routes pointers to the UI first: installs the canvases' hit test as the Input raycaster, so a
// tap goes to the topmost UI element under it and only else to world hit areas. Also finds
// where an object sits on screen, for scripted taps by object name.
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine::ui {

struct EventSystem {
    static void Install();
    /// The screen point (pixels, bottom-left origin) at the centre of a UI object's rectangle or
    /// of a world object's hit area (else its position) through the main camera.
    static std::optional<Vec2> ScreenPointOf(GameObject& go);
    /// A pointer-down and up at the object's screen point; false when it has none.
    static bool Tap(GameObject& go);
    /// Tap on the active object of that name; false when there is none.
    static bool Tap(const std::string& objectName);
};

}  // namespace engine::ui
