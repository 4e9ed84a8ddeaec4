#pragma once
// The three aids a player can use on the board.
namespace Puzzle {

enum class Aid { Undo, Shuffle, AddBranch };

}  // namespace Puzzle
