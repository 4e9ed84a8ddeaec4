#pragma once
// What a player feels of a level, beyond its shortest solution: how often aimless play runs
// into a dead end (a board with no move left), and how far the shortest solution lies above
// the plain lower bound (runs that must leave their branch).
#include <cstdint>

#include "levels/LevelData.h"
#include "levels/LevelSolver.h"

namespace roost_levels {

struct Playouts {
    int runs = 0;
    int deadEnds = 0;  ///< ended on a board with no move left
    int wins = 0;
    double DeadEndShare() const { return runs ? static_cast<double>(deadEnds) / runs : 0.0; }
    double WinShare() const { return runs ? static_cast<double>(wins) / runs : 0.0; }
};

/// Moves a playout makes at most before it counts as neither won nor stuck.
constexpr int kPlayoutMoveCap = 300;

/// `runs` playouts from `seed`: each makes uniformly random moves among those that change the
/// board (a whole one-coloured stack onto an empty branch changes nothing) until the level is
/// won, no move is left, or kPlayoutMoveCap moves were made. The same seed gives the same count.
Playouts RandomPlayouts(const Puzzle::LevelData& level, Puzzle::SolveRule rule, int runs, std::uint64_t seed);

struct Measure {
    int colours = 0, branches = 0, empty = 0;
    int moves = -1;         ///< shortest (or short, when not minimal) solution; -1 none found
    bool minimal = false;
    Puzzle::SolveResult::Status status = Puzzle::SolveResult::Status::GaveUp;
    int lowerBound = 0;
    int aboveBound = 0;     ///< moves - lowerBound when solved
    Playouts playouts;
};

Measure MeasureLevel(const Puzzle::LevelData& level, Puzzle::SolveRule rule, std::size_t maxStates, int playouts,
                     std::uint64_t seed);

}  // namespace roost_levels
