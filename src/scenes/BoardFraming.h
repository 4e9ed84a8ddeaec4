#pragma once
// Keeps the board framed in whatever window it is shown: the branch columns on the screen's
// edges and the board centred in the play area, which is the screen less the header, the row of
// aid buttons and the banner area (reserved whether or not a banner shows, and whether or not
// this level shows the aid buttons, so the board does not jump between levels). Follows every
// resize and fullscreen switch; works out the areas from the interface's own sizes, so the board
// test scene, which has no interface, frames its board the same way.
#include <utility>

#include "engine/core/Component.h"
#include "engine/render/Screen.h"

namespace Puzzle {
class GameController;
}

namespace Scenes {

class BoardFraming : public engine::Component {
public:
    engine::Ref<Puzzle::GameController> game;

    void LateUpdate() override;

    /// The play area of a screen of that size and safe area: {bottom, top} in pixels from the
    /// screen's bottom edge.
    static std::pair<float, float> PlayArea(float width, float height, engine::Rect safe);
};

}  // namespace Scenes
