#pragma once
// Every board a level can reach, branch order ignored, with the distinct boards each one's
// tap-moves lead to. Small levels are read whole: which boards can no longer be won, and the
// exact odds of aimless play (see Measures.h) instead of a sample of it.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "levels/LevelData.h"
#include "levels/MoveRules.h"

namespace roost_levels {

/// A board of packed stacks (levels/PackedStack.h), sorted from the highest value down, so
/// that two boards alike up to branch order are equal.
struct SortedBoard {
    int n = 0;
    std::array<std::uint16_t, Puzzle::MoveRules::MAX_BRANCHES> b{};
    bool operator==(const SortedBoard& o) const { return n == o.n && b == o.b; }
};

struct ReachableBoards {
    std::vector<SortedBoard> boards;                 ///< boards[0] is the start
    std::vector<std::vector<std::uint32_t>> next;    ///< distinct boards other than itself, one tap-move away
    std::vector<bool> won;
};

/// The boards reachable from `level` under `rule`; nothing when there are more than
/// `maxBoards` (or the level does not fit the packed form: more than 12 branches or 4 birds on
/// one, more than 15 colours).
std::optional<ReachableBoards> Reach(const Puzzle::LevelData& level, Puzzle::SolveRule rule, std::size_t maxBoards);

/// The boards from which no win can be reached any more, in the order they were found.
std::vector<std::uint32_t> LostBoards(const ReachableBoards& reach);

/// A board as level data (colour codes as in the level; branches in sorted order).
Puzzle::LevelData BoardData(const ReachableBoards& reach, std::uint32_t board, const std::vector<int>& colourOfCode);

/// The level data's colours as packed codes 1..15; the second member maps a code back.
std::pair<SortedBoard, std::vector<int>> PackLevel(const Puzzle::LevelData& level, Puzzle::SolveRule rule, bool* fits);

}  // namespace roost_levels
