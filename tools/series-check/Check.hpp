#pragma once
// Checks whole series: each level solved exactly, played at random, put in canonical form;
// then the series' shape measured against the rules a player's experience asks for.

#include "SeriesFile.hpp"
#include "Solver.hpp"

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace seriescheck {

struct Options {
    int playouts = 200;
    std::uint64_t seed = 1;
    int playoutMoves = 300;
    std::size_t maxStates = 4000000;
    int jobs = 1;
    int earlyLevels = 30;        // near-duplicates are looked for among this many first levels
    double maxStageStep = 0.15;  // largest allowed step of the stage means of the dead-end share
    int block = 10;              // a hard level is looked for in every block of this many levels
    int minClassic = 300;
    int minChallenge = 100;
};

// The level tool's shortest lengths, read from its report: level -> moves (nullopt: no proven
// length), and whether it marked the length as not proven.
struct OurLengths {
    std::map<int, std::optional<int>> moves;
};
OurLengths ReadOurReport(const std::string& path);  // throws ReadError

struct LevelResult {
    int number = 0;
    bool valid = false;
    int colours = 0, branches = 0, empty = 0;
    Search search;                 // under the series' rule
    std::optional<Search> classic;  // challenge levels: the same board under the classic rule
    Playouts playouts;
    std::string form;
    bool solvedAtStart = false;    // a branch starts full of one colour
    bool LockMatters() const;
};

struct SeriesResult {
    Series series;
    std::string name;              // "classic" or "challenge"
    std::vector<LevelResult> levels;
    std::optional<OurLengths> ours;
};

struct RuleResult {
    enum class Verdict { Pass, Fail, NotChecked } verdict = Verdict::Pass;
    std::string rule;
    std::string detail;
};

struct Outcome {
    std::vector<SeriesResult> series;
    std::vector<RuleResult> rules;
    bool AllPass() const;
};

// Measures every level (on up to options.jobs threads) and judges the rules, writing the
// per-level tables, the measures and the summary to `out`.
Outcome CheckSeries(std::vector<SeriesResult> series, const Options& options, std::ostream& out);

}  // namespace seriescheck
