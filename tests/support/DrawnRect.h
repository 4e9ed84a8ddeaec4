#pragma once
// Where an object and its children are drawn on the screen: the bounding box of the quads of its
// sprites and posed skeletons (particles left out), as the frame draws them now. The quads
// include the pictures' transparent margins, so the box is a little larger than the ink.
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

namespace roost_test {

/// Pixels from the screen's bottom-left corner; nothing when the object draws nothing.
std::optional<engine::Rect> DrawnRect(const engine::GameObject& root, const engine::Camera& camera);

/// Whether two rectangles overlap by more than `margin` pixels each way.
bool Overlap(const engine::Rect& a, const engine::Rect& b, float margin = 0);

}  // namespace roost_test
