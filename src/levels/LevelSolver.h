#pragma once
// A solver of the rule book's moves (levels/MoveRules.h) over plain arrays, with no engine
// objects, for the level tool and the game's autoplay.
//
// States are canonical: branch order does not matter to the rule, so each state is stored
// with its branches sorted, 4 bits per bird, 16 bits per branch, three 64-bit words in all.
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "levels/LevelData.h"
#include "levels/MoveRules.h"

namespace Puzzle {

struct SolverMove {
    int from = 0;  ///< branch index in the level as given
    int to = 0;
    bool operator==(const SolverMove&) const = default;
};

struct SolveResult {
    enum class Status { Solved, Unsolvable, GaveUp, BadLevel };
    Status status = Status::GaveUp;
    /// The solution found, as tap-moves; empty for a level that is won as built.
    std::vector<SolverMove> moves;
    /// True when `moves` is proven to be a shortest solution.
    bool minimal = false;
    std::uint64_t explored = 0;   ///< states expanded
    std::uint64_t generated = 0;  ///< moves tried (successor states made)
    std::string error;            ///< why a level is BadLevel

    bool solved() const { return status == Status::Solved; }
};

class LevelSolver {
public:
    /// With `partialMoves` false, a run moves only when all of it fits (a what-if for the level
    /// tool: does a level need the "as many as fit" rule?).
    explicit LevelSolver(SolveRule rule, bool partialMoves = true) : _rule(rule), _partial(partialMoves) {}

    /// Breadth-first: a shortest solution, or Unsolvable once every reachable state was seen.
    /// Gives up past `maxStates` distinct states.
    SolveResult Shortest(const LevelData& level, std::size_t maxStates = 4'000'000) const;
    /// Whether some solution takes at most `maxMoves` moves; nothing when the search ran out of
    /// states first.
    std::optional<bool> SolvableWithin(const LevelData& level, int maxMoves, std::size_t maxStates = 4'000'000) const;
    /// Depth-first with the promising moves first: some solution, fast; Unsolvable after an
    /// exhaustive search. Gives up past `maxStates`.
    SolveResult Any(const LevelData& level, std::size_t maxStates = 20'000'000) const;
    /// Shortest when that fits in `maxShortestStates`, else a short one from a weighted
    /// best-first search, else any.
    SolveResult Solve(const LevelData& level, std::size_t maxShortestStates = 4'000'000) const;

    /// A search polls `stop` now and then and gives up (GaveUp) once it reads true; for a
    /// search on a worker thread that a newer question makes pointless. Null: never stops.
    void SetStop(const std::atomic<bool>* stop) { _stop = stop; }

    /// Applies one tap-move to level data under this rule; false (unchanged) if not allowed.
    bool Apply(LevelData& level, SolverMove move) const;
    /// True when every branch is empty or four of one colour.
    static bool IsWon(const LevelData& level);

    /// Lower bound on the moves still needed (runs that must leave their branch).
    static int LowerBound(const LevelData& level);

private:
    friend class SolverSearch;
    SolveResult BestFirst(const LevelData& level, std::size_t maxStates, int weight) const;
    SolveResult ShortestWithin(const LevelData& level, std::size_t maxStates, int maxDepth) const;
    bool Stopped(std::uint64_t explored) const {
        return _stop && (explored & 1023) == 0 && _stop->load(std::memory_order_relaxed);
    }
    SolveRule _rule;
    bool _partial = true;
    const std::atomic<bool>* _stop = nullptr;
};

/// The search of LevelSolver::Shortest or LevelSolver::Any made a slice at a time: it stops after
/// a given number of steps and goes on from there at the next Step, and its answer is the one the
/// whole search gives at once (the same moves and counts). For a main loop with no threads,
/// which can spare a few milliseconds a frame but not a whole search.
class SolverSearch {
public:
    enum class Kind {
        Shortest,  ///< as LevelSolver::Shortest
        Any,       ///< as LevelSolver::Any
    };
    /// `maxDepth` >= 0 ends a shortest search at that many moves (Unsolvable within it).
    SolverSearch(const LevelSolver& solver, const LevelData& level, Kind kind, std::size_t maxStates, int maxDepth = -1);
    ~SolverSearch();
    SolverSearch(const SolverSearch&) = delete;
    SolverSearch& operator=(const SolverSearch&) = delete;

    /// Goes on for at most `steps` more steps (a state taken from the search's queue is one);
    /// true once the answer is known. Nothing happens after that.
    bool Step(std::uint64_t steps);
    bool done() const { return _done; }
    /// The answer, once done.
    const SolveResult& result() const { return _result; }

private:
    struct State;
    bool StepShortest(std::uint64_t steps);
    bool StepAny(std::uint64_t steps);
    std::unique_ptr<State> _state;
    SolveResult _result;
    bool _done = false;
};

}  // namespace Puzzle
