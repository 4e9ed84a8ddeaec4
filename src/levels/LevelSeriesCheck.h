#pragma once
// Checks a whole level series the way the game needs it: rows numbered 1..N, every level
// buildable (at most 12 branches of at most 4 birds, colour ids that have a bird), valid
// (each colour exactly four times) and solvable under the series' own rule.
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "levels/LevelRow.h"
#include "levels/LevelSolver.h"

namespace Puzzle {

struct SeriesProblem {
    int row = 0;  ///< position in the sheet, from 1
    int level = 0;  ///< the row's level number
    std::string message;
};

struct SeriesCheck {
    std::vector<SeriesProblem> problems;
    std::uint64_t explored = 0;
    std::uint64_t generated = 0;
    bool ok() const { return problems.empty(); }
};

/// Reads a series file in the cached data format; nothing (and `error` set) if unreadable.
std::optional<std::vector<LevelRow>> ReadSeriesText(const std::string& text, std::string* error);

/// `progress(done, total)` is called as levels finish (from worker threads, serialised).
SeriesCheck CheckSeries(const std::vector<LevelRow>& rows, SolveRule rule, const std::set<int>& colourIds,
                        unsigned jobs = 1, std::size_t maxStates = 20'000'000,
                        const std::function<void(int, int)>& progress = {});

}  // namespace Puzzle
