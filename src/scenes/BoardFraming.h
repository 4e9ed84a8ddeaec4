#pragma once
// Keeps the board framed in whatever window it is shown. The play area is the screen less the
// header, the row of aid buttons and the banner area (reserved whether or not a banner shows,
// and whether or not this level shows the aid buttons, so the board does not jump between
// levels). The board keeps its 9:16 proportions and takes the largest size at which the tallest
// board fits both the screen's width and the play area's height: on a 9:16 or narrower screen
// its columns stand at the screen's edges, on a wider one it grows until it fills the play
// area's height and stands in the middle of the screen. It does so by sizing the main camera, so the
// whole world (board, flights, background) keeps one scale. Follows every resize and
// fullscreen switch; works out the areas from the interface's own sizes, so the board test
// scene, which has no interface, frames its board the same way. Also stretches the board's
// full-screen pieces (shuffle veil, curtain) over the whole view.
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Screen.h"

class UIGameController;
namespace Puzzle {
class GameController;
}

namespace Scenes {

class BoardFraming : public engine::Component {
public:
    engine::Ref<Puzzle::GameController> game;
    /// The HUD whose banner area is reserved; none: the default banner area.
    engine::Ref<UIGameController> hud;

    void LateUpdate() override;

    /// The play area of a screen of that size and safe area, with a banner area of that many
    /// interface units: {bottom, top} in pixels from the screen's bottom edge.
    static std::pair<float, float> PlayArea(float width, float height, engine::Rect safe, float bannerArea);
    static std::pair<float, float> PlayArea(float width, float height, engine::Rect safe);
    /// Screen pixels per world unit on a screen `width` pixels wide whose play area is
    /// `playHeight` pixels high: the tallest board the game builds (six branches a column) fits
    /// both. Every level has that scale, so the birds keep their size from level to level and an
    /// added branch never rescales the board.
    static float PixelsPerUnit(float width, float playHeight);

private:
    struct Inputs {
        float width = 0, height = 0;
        engine::Rect safe;
        float banner = 0;
        engine::Vec3 eye;
        float ortho = 0;  // the camera's size as this component left it
        const void* camera = nullptr;
        const void* board = nullptr;
        const void* stage = nullptr;
        bool operator==(const Inputs&) const = default;
    };
    Inputs _last;
};

}  // namespace Scenes
