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
    int playouts = 1000;
    std::uint64_t seed = 1;
    int playoutMoves = 300;
    std::size_t exactBoards = 5000;  // a level with at most this many boards gets the exact figure
    std::size_t maxStates = 4000000;
    int jobs = 1;
    int earlyLevels = 30;        // near-duplicates are looked for among this many first levels
    double maxStageStep = 0.15;  // largest allowed step of the stage means of the dead-end share
    int block = 10;              // blocks whose mean dead-end share is shown (not a rule)
    int stretchMin = 8, stretchMax = 12;  // the places a stretch's hard level may take
    int rhythmFrom = 30;         // stretches from here on rise and vary their hard level's place
    double maxOnTen = 0.7;       // ... with fewer than this share of hard levels on a multiple of ten
    double minRise = 0.5;        // ... and a mean correlation of place and share of at least this
    double wallStep = 0.3;       // a share this far above its neighbours' median is a wall ...
    int wallMoves = 2;           // ... unless it has this many moves more than their median
    int floorFrom = 60;          // classic levels from here on keep a dead-end share of at least `floor`
    double floor = 0.05;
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

// A stretch of levels, by index: from `first` to its hard level `hard`; `found` false when no
// level at the allowed places qualifies (then `hard` is the highest share within them) or the
// series ends inside it.
struct Stretch {
    std::size_t first = 0, hard = 0;
    bool found = false;
};
// The stretches of a series of shortest lengths and dead-end shares, one after the other.
std::vector<Stretch> FindStretches(const std::vector<int>& moves, const std::vector<double>& dead, int least, int most);
// Pearson correlation of place and dead-end share over a stretch without its hard level; 0
// when either does not vary.
double RiseCorrelation(const std::vector<double>& dead, const Stretch& stretch);
// Levels whose share stands more than `step` above the median of their ten neighbours (five
// each side) with fewer than `moreMoves` moves over the neighbours' median.
struct Wall {
    std::size_t level = 0;
    double shareMedian = 0, movesMedian = 0;
};
std::vector<Wall> FindWalls(const std::vector<int>& moves, const std::vector<double>& dead, double step, int moreMoves);

// Measures every level (on up to options.jobs threads) and judges the rules, writing the
// per-level tables, the measures and the summary to `out`.
Outcome CheckSeries(std::vector<SeriesResult> series, const Options& options, std::ostream& out);

}  // namespace seriescheck
