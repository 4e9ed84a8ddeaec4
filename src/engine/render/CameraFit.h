#pragma once
// Keeps a minimum world area in view whatever the window's shape: the orthographic camera on the
// same object grows its size on screens narrower (or shorter) than the design, so the content
// at the edges is never cut off.
#include "engine/core/Component.h"

namespace engine {

class CameraFit : public Component {
public:
    float minWidth = 5.625f;  // world units always visible across
    float minHeight = 10;     // world units always visible from bottom to top

    /// Sets the camera's size for the current screen.
    void Fit();
    void Awake() override { Fit(); }
    void LateUpdate() override { Fit(); }
};

}  // namespace engine
