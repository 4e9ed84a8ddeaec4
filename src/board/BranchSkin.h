#pragma once
#include <memory>

#include "engine/Sprite.h"
#include "engine/Template.h"

namespace Puzzle {

/// A branch style of the shop: its tile picture and the branch template new branches come from.
struct BranchSkin {
    std::shared_ptr<engine::Sprite> icon;
    engine::Template branchTemplate;
};

}  // namespace Puzzle
