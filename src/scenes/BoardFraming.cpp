/*
 * Each frame turns the screen area left between the interface's header and its aid row into world
 * heights and hands them to the board. LateUpdate asks PlayArea for pixels, then the main camera
 * converts them.
 */
#include "scenes/BoardFraming.h"

#include <algorithm>

#include "board/GameController.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "ui/UIGameController.h"

namespace Scenes {

namespace {
// The interface's sizes in its reference units (GameUIContent builds them so).
constexpr float kHeader = 200;      // PanelTop
constexpr float kAidRow = 210;      // HelperButtons
constexpr float kAidRowGap = 20;    // between the banner area and the aid row
}  // namespace

std::pair<float, float> BoardFraming::PlayArea(float width, float height, engine::Rect safe) {
    const float scale = engine::ui::Canvas::ExpandScaleFor({width, height}, {1080, 1920});
    const float inset = safe.y / scale;
    // The banner area already covers the bottom inset, so the larger of the two counts, not their
    // sum.
    const float bottom = (std::max(inset, UIGameController::DEFAULT_BANNER_HEIGHT) + kAidRowGap + kAidRow) * scale;
    const float top = safe.y + safe.height - kHeader * scale;
    // At scale 1 with a full 1920 px safe area the top is 1720. A window too short gives an empty
    // area, never an inverted one.
    return {bottom, std::max(bottom, top)};
}

void BoardFraming::LateUpdate() {
    auto* board = game.get();
    auto* camera = engine::Camera::main();
    if (!board || !camera) return;
    const auto [bottom, top] = PlayArea(static_cast<float>(engine::Screen::width()),
                                        static_cast<float>(engine::Screen::height()), engine::Screen::safeArea());
    const float worldBottom = camera->ScreenToWorldPoint({0, bottom, 0}).y;
    const float worldTop = camera->ScreenToWorldPoint({0, top, 0}).y;
    board->SetPlayArea(worldBottom, worldTop);
}

}  // namespace Scenes
