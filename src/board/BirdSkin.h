#pragma once
#include <memory>
#include <string>

#include "engine/render/Sprite.h"

namespace Puzzle {

/// A bird skin of the shop: its tile picture and the skeleton skin every bird wears.
struct BirdSkin {
    std::shared_ptr<engine::Sprite> icon;
    std::string skinName;
};

}  // namespace Puzzle
