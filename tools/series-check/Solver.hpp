#pragma once
// The move rules, an exact breadth-first shortest solver and seeded random playouts, written
// for checking whole series: a board is up to 12 branches of 16 bits (four 4-bit slots,
// bottom bird in the lowest, 0 = no bird), and a searched state is the sorted branches packed
// into three 64-bit words, so branch order never splits a state.

#include "SeriesFile.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace seriescheck {

constexpr int kSlots = 4;
constexpr int kBranchesMax = 12;

struct Board {
    int count = 0;                              // branches
    std::array<std::uint16_t, kBranchesMax> branch{};
};

// The level's colours renamed 1..K in order of first appearance; the level must be valid.
Board BoardOf(const Level& level);

struct Move {
    int from = 0;
    int to = 0;
    int birds = 0;      // birds that fly
    bool partial = false;  // fewer birds fly than the run holds: only so many fit
};

// Every legal tap-move: a non-empty source (under the lock not a solved branch) onto an empty
// branch, or onto a non-full branch showing the same colour, as many birds of the run as fit.
std::vector<Move> LegalMoves(const Board& board, Rule rule);
// Plays a move; under the classic rule a branch made full of one colour flies away (empty).
Board Play(const Board& board, const Move& move, Rule rule);
// Classic: a branch that starts solved flies away at once; the lock keeps it.
Board Settled(const Board& board, Rule rule);
bool Won(const Board& board);
bool SolvedBranch(std::uint16_t branch);

struct Search {
    enum class Outcome { Solved, Unsolvable, Undecided } outcome = Outcome::Undecided;
    int moves = -1;             // shortest number of tap-moves when solved
    bool partialNeeded = false; // every shortest solution has a move where only some birds fit
    std::size_t states = 0;     // distinct states stored
};

// Exact: every state up to the shortest depth is expanded; more than `maxStates` states give
// Undecided. With `trackPartial` the layer of the win is finished so that `partialNeeded` is
// exact too.
Search ShortestSolution(const Board& start, Rule rule, std::size_t maxStates, bool trackPartial);

struct Playouts {
    int played = 0;
    int deadEnds = 0;   // stopped on a board that is not won and has no move to another board
    int wins = 0;
    bool exact = false;  // the odds over every reachable board, not a sample
    double exactDead = 0, exactWon = 0;
    double DeadShare() const { return exact ? exactDead : played ? static_cast<double>(deadEnds) / played : 0.0; }
    double WinShare() const { return exact ? exactWon : played ? static_cast<double>(wins) / played : 0.0; }
};

// Random play: each step goes to one of the distinct boards (branch order ignored) that legal
// moves lead to, other than the board itself, chosen uniformly; until won, stuck (no such
// board: a dead end) or `maxMoves` moves (undecided).
Playouts RandomPlayouts(const Board& start, Rule rule, int count, std::uint64_t seed, int maxMoves);
// The same play's odds over every reachable board; nothing when there are more than `maxBoards`.
std::optional<Playouts> ExactPlayouts(const Board& start, Rule rule, int maxMoves, std::size_t maxBoards);

// A small deterministic generator (splitmix64 seeding xoshiro256**), the same on every machine.
class Random {
public:
    explicit Random(std::uint64_t seed);
    std::uint64_t Next();
    int Below(int count);  // uniform in [0, count)
private:
    std::array<std::uint64_t, 4> s_{};
};

std::uint64_t MixSeed(std::uint64_t a, std::uint64_t b);

}  // namespace seriescheck
