/*
 * Asks the board for the branch on each call, so no result is cached.
 */
#include "tutorial/GetBranch.h"

#include "board/GameController.h"

namespace Tutorial {

Puzzle::Branch* GetBranch::Invoke() const {
    auto* board = game.get();
    return board ? board->GetBranchOfLevelEntry(index) : nullptr;
}

}  // namespace Tutorial
