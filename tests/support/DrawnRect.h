#pragma once
// Where an object and its children are drawn on the screen (the engine's measure of the quads
// of its sprites and posed skeletons, particles left out), and a test of two such rectangles.
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Screen.h"

namespace roost_test {

/// Pixels from the screen's bottom-left corner; nothing when the object draws nothing.
inline std::optional<engine::Rect> DrawnRect(const engine::GameObject& root, const engine::Camera& camera) {
    return engine::DrawnScreenBounds(root, camera);
}

/// Whether two rectangles overlap by more than `margin` pixels each way.
inline bool Overlap(const engine::Rect& a, const engine::Rect& b, float margin = 0) {
    return a.x + a.width > b.x + margin && b.x + b.width > a.x + margin && a.y + a.height > b.y + margin &&
           b.y + b.height > a.y + margin;
}

}  // namespace roost_test
