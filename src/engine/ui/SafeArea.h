#pragma once
// Fits its rectangle to the screen's safe area (clear of notches and rounded corners), so the
// UI below it never hides under them. Meant as a full-screen child of a canvas.
#include "engine/core/Component.h"

namespace engine::ui {

class SafeArea : public Component {
public:
    /// Sets the anchors from Screen::safeArea(); the layout pass calls it.
    void Apply();
};

}  // namespace engine::ui
