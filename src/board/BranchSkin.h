#pragma once
#include <memory>

#include "engine/render/Sprite.h"
#include "engine/core/Template.h"

namespace Puzzle {

/// A branch style of the shop: its tile picture and the branch template new branches come from.
struct BranchSkin {
    std::shared_ptr<engine::Sprite> icon;
    engine::Template branchTemplate;
};

}  // namespace Puzzle
