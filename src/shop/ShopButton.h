#pragma once
// The parts of a shop tile's action button that the tile rewrites: its label (price or video
// progress) and the look shown while a price cannot be paid.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace Components {

class ShopButton : public engine::Component {
public:
    engine::Ref<engine::ui::Text> label;
    /// Shown while the button cannot be pressed (a lock over a price the player cannot pay).
    engine::Ref<engine::GameObject> lockedLook;
};

}  // namespace Components
