#pragma once
// Level data as the board consumes it: branches in order (even entries stand in the left
// column, odd in the right), each a list of colour ids with the bottom bird first.
#include <vector>

namespace Puzzle {

using LevelData = std::vector<std::vector<int>>;

}  // namespace Puzzle
