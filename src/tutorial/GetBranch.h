#pragma once
// A configured reference to one branch of the board: entry `index` of the level data, found on
// the board wherever the per-level order shuffle placed it.
#include "engine/core/Object.h"

namespace Puzzle {
class Branch;
class GameController;
}  // namespace Puzzle

namespace Tutorial {

struct GetBranch {
    int index = -1;
    engine::Ref<Puzzle::GameController> game;

    /// The branch, or null when there is no board or the index is outside it.
    Puzzle::Branch* Invoke() const;
};

}  // namespace Tutorial
