#pragma once
// A solver of the board's move rule over plain stacks, for autoplay. (Stand-in until the level
// tool's solver lands: breadth first, small levels only.)
#include <cstdint>
#include <vector>

namespace Puzzle {

enum class SolveRule { Classic = 0, Challenge = 1 };

struct SolverMove {
    int from = 0;
    int to = 0;
    bool operator==(const SolverMove&) const = default;
};

struct SolveResult {
    enum class Status { Solved, Unsolvable, GaveUp, BadLevel };
    Status status = Status::GaveUp;
    std::vector<SolverMove> moves;
    bool solved() const { return status == Status::Solved; }
};

class LevelSolver {
public:
    explicit LevelSolver(SolveRule rule) : _rule(rule) {}
    SolveResult Solve(const std::vector<std::vector<int>>& level, std::size_t maxStates = 2'000'000) const;

private:
    SolveRule _rule;
};

}  // namespace Puzzle
