#pragma once

namespace Puzzle {

/// The screen-edge column of a branch, and the way a bird faces.
enum class BranchDirection { LEFT = 0, RIGHT = 1 };

}  // namespace Puzzle
