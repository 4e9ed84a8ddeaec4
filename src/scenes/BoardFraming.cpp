/*
 * Fits the board to the window in three steps: PlayArea finds the free band of the screen in
 * pixels, PixelsPerUnit picks the scale for it, and LateUpdate sizes the camera and gives the
 * board the band in world heights. _last holds the inputs of the last framing, so a frame where
 * nothing changed stops at one comparison.
 */
#include "scenes/BoardFraming.h"

#include <algorithm>

#include "board/Branches.h"
#include "board/GameController.h"
#include "board/LevelBase.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "ui/UIGameController.h"

namespace Scenes {

namespace {
// The interface's sizes in its reference units (GameUIContent builds them so).
constexpr float kHeader = 200;  // PanelTop
}  // namespace

std::pair<float, float> BoardFraming::PlayArea(float width, float height, engine::Rect safe, float bannerArea) {
    const float scale = engine::ui::Canvas::ExpandScaleFor({width, height}, {1080, 1920});
    const float inset = safe.y / scale;
    // The cap works in interface units, hence the screen height divided by the scale.
    const float banner = UIGameController::CappedBannerArea(bannerArea, height / scale);
    // Inset and banner both start at the screen's bottom edge, so the larger one counts, not their
    // sum: 60 and 150 reserve 150.
    const float bottom =
        (std::max(inset, banner) + UIGameController::AID_ROW_GAP + UIGameController::AID_BUTTON_HEIGHT) * scale;
    const float top = safe.y + safe.height - kHeader * scale;
    // In a window too low for header and aid row the band shrinks to zero height, never below.
    return {bottom, std::max(bottom, top)};
}

std::pair<float, float> BoardFraming::PlayArea(float width, float height, engine::Rect safe) {
    return PlayArea(width, height, safe, UIGameController::DEFAULT_BANNER_HEIGHT);
}

float BoardFraming::PixelsPerUnit(float width, float playHeight) {
    // Rounded up, as an odd branch needs a row of its own: 11 branches give 6, just like 12.
    constexpr int tallest = (Puzzle::GameController::MAX_BRANCH + 1) / 2;
    const float across = width / Puzzle::Branches::BOARD_WIDTH;
    const float up = playHeight / Puzzle::Branches::DrawnHeight(tallest);
    const float k = std::min(across, up);
    // A band of zero height gives k = 0; the width alone then decides, with a floor that keeps
    // LateUpdate from dividing by zero.
    return k > 0 ? k : std::max(across, 1e-3f);
}

void BoardFraming::LateUpdate() {
    auto* board = game.get();
    auto* camera = engine::Camera::main();
    if (!board || !camera) return;
    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    if (w <= 0 || h <= 0) return;
    const float banner = hud ? hud->BannerArea() : UIGameController::DEFAULT_BANNER_HEIGHT;
    const engine::Rect safe = engine::Screen::safeArea();
    const engine::Vec3 eye = camera->transform().position();
    // Most frames change none of what the frame depends on: nothing to redo then.
    const Inputs now{w, h, safe, banner, eye, camera->orthographicSize, camera, board, board->levelBase()};
    if (now == _last) return;
    const auto [bottom, top] = PlayArea(w, h, safe, banner);
    const float k = PixelsPerUnit(w, top - bottom);
    // The orthographic size is half the view's height in world units: 1920 pixels at 100 per unit
    // give 9.6.
    const float size = h / (2 * k);
    if (camera->orthographicSize != size) camera->orthographicSize = size;
    // Must follow the resize above, since the conversion uses the camera's current size.
    const float worldBottom = camera->ScreenToWorldPoint({0, bottom, 0}).y;
    const float worldTop = camera->ScreenToWorldPoint({0, top, 0}).y;
    board->SetPlayArea(worldBottom, worldTop);
    _last = now;
    // now still holds the size from before the resize; without this the next frame would differ
    // and redo everything.
    _last.ortho = size;

    // The veil and the curtain cover the whole view, whatever its shape.
    if (auto* stage = board->levelBase()) {
        const engine::Vec2 view{2 * size * camera->aspect() + 1, 2 * size + 1};
        // Only x and y follow the camera; each piece keeps its own z.
        const auto cover = [&](engine::SpriteRenderer* renderer) {
            if (!renderer) return;
            if (renderer->size != view) renderer->size = view;
            const engine::Vec3 at{eye.x, eye.y, renderer->transform().position().z};
            if (renderer->transform().position() != at) renderer->transform().SetPosition(at);
        };
        cover(stage->PanelLoader.get());
        if (auto* overlay = stage->shuffleOverlay.get()) cover(overlay->GetComponent<engine::SpriteRenderer>());
    }
}

}  // namespace Scenes
