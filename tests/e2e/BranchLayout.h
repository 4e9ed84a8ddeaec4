#pragma once
// Where the board puts a branch of classic level 1 (authored order) in a window of a given
// size, worked out in-process from the same scene content the game builds.
namespace e2e {

/// Window pixel coordinates (origin top-left) of the middle of branch `index`'s hit area.
bool BranchWindowPoint(int index, int width, int height, int& x, int& y);

}  // namespace e2e
