#pragma once
// A series plan (tools/levels/series.json): stages of levels with a colour count, an empty
// branch count that may be phased from one value to another, and targets for the shortest
// solution and for the dead-end share of random play, with a rhythm of a hard level every few
// levels followed by a breather. Each level is chosen from random deals that fit its targets.
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Canonical.h"
#include "engine/core/Json.h"
#include "levels/LevelData.h"
#include "levels/LevelSolver.h"

namespace roost_levels {

struct StagePlan {
    int levels = 1;
    int colours = 2;
    int emptyFrom = 2, emptyTo = 2;
    /// Share of the stage's levels that take emptyTo, rising from the first to the second
    /// across the stage: a step to fewer empty branches comes in gradually.
    double shareFrom = 0, shareTo = 1;
    int movesFrom = 3, movesTo = 3;
    double deadFrom = 0, deadTo = 0;  ///< dead-end share aimed at by levels with emptyFrom
    int partialEvery = 0;  ///< every n-th level of the stage needs a partial move in every shortest solution
    bool partialNeeded = true;  ///< false: its shortest solution found uses one (enough to show the rule)
    bool uneven = false;   ///< birds dealt over every branch, not into full ones
    /// Every board a player can reach from the start can still be won (for the levels before
    /// the undo aid exists, where a lost board would be a trap).
    bool safe = false;
    /// A solution at most one move longer than the shortest opens with a partial move whose
    /// rest then flies, whole, onto a third branch of its colour (what the level's tutorial shows).
    bool partialOpening = false;
};

struct SeriesPlan {
    std::string name, file;
    Puzzle::SolveRule rule = Puzzle::SolveRule::Classic;
    std::uint64_t seed = 1;
    int deals = 400;        ///< random deals tried per level
    int partialDeals = 4000;  ///< ... per level that must need a partial move
    int candidates = 4;     ///< levels kept per level to choose from
    int tolerance = 1;      ///< moves off the target still kept
    double deadTolerance = 0.1;
    std::size_t maxStates = 3'000'000;
    int playouts = 200;
    int hardEvery = 10;     ///< every n-th level is hard, the next a breather (0: no rhythm)
    int hardMoves = 2;      ///< how many moves harder (or easier) they aim for
    double hardDead = 0.12; ///< ... and how much more (or less) dead-end share
    double fewerEmptyDead = 0.2;  ///< added to the dead-end target of a level with fewer empty branches
    bool hardFewerEmpty = true;   ///< a hard level has one empty branch fewer (while it keeps one)
    int rhythmFrom = 6;       ///< targets move with the rhythm from this level on
    int rhythmRounds = 4;     ///< rounds of fresh deals for a level whose kept boards are out of rhythm
    bool lockMatters = false;  ///< keep only boards that play differently under the classic rule
    /// Searches per level of a walk by bird swaps from a first fitting deal toward the targets
    /// (0: independent random deals only). For boards too rare among random deals.
    int walk = 0;
    int walkStale = 60;     ///< swaps without progress before the walk starts from a fresh deal
    /// n > 0: levels that must need a partial move walk (n searches) even when the others are dealt
    int partialWalk = 0;
    /// With n > 0 the rhythm is judged on dead-end shares measured again with n playouts, a hard
    /// level must stand above every level since the last breather, a breather needs fewer moves
    /// than the hard level, and extra rounds are dealt as several sets side by side.
    int rhythmPlayouts = 0;
    /// n > 0: a hard level whose boards all stay below its block after its rounds walks (eight
    /// walks of n searches side by side) toward more moves and dead ends than the block has.
    int rhythmWalk = 0;
    /// With stretchMin > 0 the hard levels close stretches of stretchMin..stretchMax levels
    /// (seeded, the levels of each colour count cut into whole stretches) instead of every hardEvery-th level, and
    /// the levels between a breather and its hard level rise from one to the other.
    int stretchMin = 0, stretchMax = 0;
    /// From level deadFloorFrom on (0: never) every level keeps a dead-end share of at least
    /// deadFloor, as the rhythm measures it: a breather is a rest, not an empty one.
    int deadFloorFrom = 0;
    double deadFloor = 0;
    int earlyLevels = 30;   ///< near-duplicates (one bird swap apart) are refused among these
    std::vector<StagePlan> stages;

    std::size_t Size() const;
};

/// Throws for a plan that lacks a member or has one of the wrong kind.
std::vector<SeriesPlan> ReadPlan(const engine::Json& plan);

/// What the series made so far look like, so that later levels are refused as duplicates.
struct Refusals {
    std::set<Form> all;    ///< every level of every series
    std::set<Form> early;  ///< the first levels of every series (near-duplicates are checked here)
};

/// How the plan cuts a series into stretches: their lengths in order (the levels of each colour
/// count cut into whole stretches); empty without stretchMin.
std::vector<int> StretchLengths(const SeriesPlan& plan);

struct PlanResult {
    std::vector<Puzzle::LevelData> levels;
    std::vector<std::string> warnings;
    std::vector<std::string> failures;
};

/// Makes a series; `levelDone` is called (from worker threads) as levels are dealt. The result
/// depends on the plan and the refusals alone, not on `jobs`.
PlanResult MakeSeries(const SeriesPlan& plan, const std::vector<int>& palette, unsigned jobs, Refusals& refusals,
                      const std::function<void()>& levelDone);

/// Adds the series as it stands on disk to the refusals (for a plan run with --only).
PlanResult ReadMadeSeries(const SeriesPlan& plan, const std::string& path, Refusals& refusals);

}  // namespace roost_levels
