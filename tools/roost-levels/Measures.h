#pragma once
// What a player feels of a level, beyond its shortest solution: how often aimless play runs
// into a dead end (a board with no move left), and how far the shortest solution lies above
// the plain lower bound (runs that must leave their branch).
#include <cstdint>

#include "Reachable.h"
#include "levels/LevelData.h"
#include "levels/LevelSolver.h"

namespace roost_levels {

/// Aimless play. A playout picks, at each step and uniformly, one of the distinct boards (branch
/// order ignored) that legal tap-moves lead to, other than the board itself: partial moves
/// count, a move that leaves the board as it was up to branch order (a whole one-coloured
/// branch onto an empty one, or a run that only trades places with another) does not, and a
/// move back is allowed. A board with no such move that is not won is a dead end; a playout
/// that has neither won nor reached a dead end after kPlayoutMoveCap moves is undecided.
struct Playouts {
    int runs = 0;      ///< playouts sampled; 0 when the figure is exact
    int deadEnds = 0;
    int wins = 0;
    bool exact = false;  ///< the odds over every reachable board, not a sample
    double exactDead = 0, exactWon = 0;
    double DeadEndShare() const { return exact ? exactDead : runs ? static_cast<double>(deadEnds) / runs : 0.0; }
    double WinShare() const { return exact ? exactWon : runs ? static_cast<double>(wins) / runs : 0.0; }
};

/// Moves a playout makes at most before it counts as neither won nor stuck.
constexpr int kPlayoutMoveCap = 300;
/// A level of at most this many reachable boards gets the exact figure instead of a sample.
constexpr std::size_t kExactBoards = 5000;

/// `runs` sampled playouts from `seed`; the same seed gives the same count.
Playouts RandomPlayouts(const Puzzle::LevelData& level, Puzzle::SolveRule rule, int runs, std::uint64_t seed);

/// The odds a playout from the first board ends at a dead end or a win, over every board.
Playouts ExactPlayouts(const ReachableBoards& reach);

/// The level's figure: exact when it has at most kExactBoards boards, else `runs` playouts.
Playouts PlayoutMeasure(const Puzzle::LevelData& level, Puzzle::SolveRule rule, int runs, std::uint64_t seed);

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
