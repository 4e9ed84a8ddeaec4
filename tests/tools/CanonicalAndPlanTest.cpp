// Duplicate refusal and the measures the series plan is built on: canonical forms ignore
// branch order and colour names and nothing else; random playouts are seeded; a plan never
// repeats a level, nor puts two early levels one bird swap apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "Canonical.h"
#include "Measures.h"
#include "Plan.h"
#include "Reachable.h"
#include "engine/core/Resources.h"
#include "levels/LevelRules.h"
#include "levels/LevelSolver.h"

namespace {

using namespace roost_levels;
using Puzzle::LevelData;
using Puzzle::SolveRule;

struct FormCase {
    const char* name;
    LevelData a, b;
    bool same;
};

class CanonicalForms : public ::testing::TestWithParam<FormCase> {};

TEST_P(CanonicalForms, AreEqualExactlyForTheSameLevelInAnotherDress) {
    const auto& c = GetParam();
    EXPECT_EQ(CanonicalForm(c.a) == CanonicalForm(c.b), c.same);
}

const LevelData kBase{{0, 1, 2, 0}, {1, 2, 0, 1}, {2, 0, 1, 2}, {}, {}};

INSTANTIATE_TEST_SUITE_P(
    Pairs, CanonicalForms,
    ::testing::Values(FormCase{"Itself", kBase, kBase, true},
                      FormCase{"BranchesReordered", kBase, {{}, {2, 0, 1, 2}, {0, 1, 2, 0}, {}, {1, 2, 0, 1}}, true},
                      FormCase{"ColoursRenamed", kBase, {{7, 3, 5, 7}, {3, 5, 7, 3}, {5, 7, 3, 5}, {}, {}}, true},
                      FormCase{"BothAtOnce", kBase, {{5, 7, 3, 5}, {}, {3, 5, 7, 3}, {}, {7, 3, 5, 7}}, true},
                      FormCase{"OneBirdSwap", kBase, {{1, 1, 2, 0}, {0, 2, 0, 1}, {2, 0, 1, 2}, {}, {}}, false},
                      FormCase{"BranchTurnedOver", kBase, {{0, 2, 1, 0}, {1, 2, 0, 1}, {2, 0, 1, 2}, {}, {}}, false},
                      FormCase{"FewerEmpty", kBase, {{0, 1, 2, 0}, {1, 2, 0, 1}, {2, 0, 1, 2}, {}}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OneSwapForms, HoldEveryLevelOneSwapAwayAndNotTheLevelItself) {
    auto near = OneSwapForms(kBase);
    LevelData swapped{{1, 1, 2, 0}, {0, 2, 0, 1}, {2, 0, 1, 2}, {}, {}};  // the bottom birds of branches 1 and 2 swapped
    EXPECT_TRUE(std::binary_search(near.begin(), near.end(), CanonicalForm(swapped)));
    EXPECT_FALSE(std::binary_search(near.begin(), near.end(), CanonicalForm(kBase)));
}

TEST(RandomPlayouts, CountDeadEndsAndWinsTheSameWayForTheSameSeed) {
    // No empty branch and no top to join: every playout is stuck at once.
    Playouts stuck = RandomPlayouts({{0, 1, 0, 1}, {1, 0, 1, 0}}, SolveRule::Classic, 50, 1);
    EXPECT_EQ(stuck.deadEnds, 50);
    // Every useful move joins the two halves and wins.
    Playouts easy = RandomPlayouts({{0, 0, 0}, {0}, {}}, SolveRule::Classic, 50, 1);
    EXPECT_EQ(easy.wins, 50);
    EXPECT_EQ(easy.deadEnds, 0);
    LevelData mixed{{3, 4, 3, 4}, {2, 5, 2, 3}, {5, 5, 3, 4}, {2, 5, 4, 2}, {}};
    Playouts a = RandomPlayouts(mixed, SolveRule::Classic, 200, 7), b = RandomPlayouts(mixed, SolveRule::Classic, 200, 7);
    EXPECT_EQ(a.deadEnds, b.deadEnds);
    EXPECT_EQ(a.wins, b.wins);
    EXPECT_GT(a.deadEnds, 0);
    EXPECT_LT(a.deadEnds, 200);
}

// A move that leaves the board as it was up to branch order is no move. Worked by hand:
// 4,5,5,5 | 4,5 | 4,4 has one legal move, three 5s onto the 4,5 of which two fit: 4,5 | 4,5,5,5
// | 4,4, the same board. So it is a dead end, not a cycle played out to the move cap.
// 5,5,4,4 | 5,4 | 5,4 leads to two boards (the 4,4 onto either 5,4 gives the same one; a 4
// onto the other 5,4 the second): 5,5 | 5,4,4,4 | 5,4, whose only move is such a swap, a dead
// end; and 5,5,4,4 | 5 | 5,4,4, which moves one 4 back and forth for ever between two boards.
// Half the playouts end dead, none win, half are undecided.
struct HandFigure {
    const char* name;
    LevelData level;
    std::size_t boards;
    double dead, won;
};

class PlayoutFigures : public ::testing::TestWithParam<HandFigure> {};

TEST_P(PlayoutFigures, ExactAndSampledAgreeWithTheHandCount) {
    const auto& c = GetParam();
    auto reach = Reach(c.level, SolveRule::Classic, 100);
    ASSERT_TRUE(reach.has_value());
    EXPECT_EQ(reach->boards.size(), c.boards);
    const Playouts exact = PlayoutMeasure(c.level, SolveRule::Classic, 200, 1);
    EXPECT_TRUE(exact.exact);
    EXPECT_DOUBLE_EQ(exact.DeadEndShare(), c.dead);
    EXPECT_DOUBLE_EQ(exact.WinShare(), c.won);
    const Playouts sampled = RandomPlayouts(c.level, SolveRule::Classic, 2000, 5);
    EXPECT_FALSE(sampled.exact);
    EXPECT_NEAR(sampled.DeadEndShare(), c.dead, 0.04);
    EXPECT_NEAR(sampled.WinShare(), c.won, 0.04);
}

INSTANTIATE_TEST_SUITE_P(
    Boards, PlayoutFigures,
    ::testing::Values(HandFigure{"SwapOnly", {{4, 5, 5, 5}, {4, 5}, {4, 4}}, 1, 1.0, 0.0},
                      HandFigure{"SwapDeadEndOrCycle", {{5, 5, 4, 4}, {5, 4}, {5, 4}}, 4, 0.5, 0.0},
                      HandFigure{"WholeBranchOntoEmptyIsNoMove", {{0, 0, 0}, {0}, {}}, 2, 0.0, 1.0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlayoutMeasure, SamplesALevelTooLargeToReadWhole) {
    const LevelData large{{3, 4, 3, 4}, {2, 5, 2, 3}, {5, 5, 3, 4}, {2, 5, 4, 2}, {6, 7, 6, 7}, {7, 6, 7, 6}, {}, {}};
    ASSERT_FALSE(Reach(large, SolveRule::Classic, kExactBoards).has_value());
    const Playouts p = PlayoutMeasure(large, SolveRule::Classic, 300, 3);
    EXPECT_FALSE(p.exact);
    EXPECT_EQ(p.runs, 300);
}

std::vector<int> Palette() {
    engine::Resources::SetRoot(ROOST_ASSETS_DIR);
    auto ids = Puzzle::LevelRules::BirdColourIds();
    return {ids.begin(), ids.end()};
}

SeriesPlan SmallPlan(const char* name, std::uint64_t seed) {
    SeriesPlan p;
    p.name = name;
    p.seed = seed;
    p.rhythmFrom = 1000;
    p.tolerance = 20;
    p.deadTolerance = 1;
    p.candidates = 3;
    // Three colours and one empty branch allow few enough levels that a dozen random ones
    // would likely hold two one swap apart.
    p.stages.push_back({.levels = 6, .colours = 3, .emptyFrom = 1, .emptyTo = 1, .movesFrom = 6, .movesTo = 6});
    return p;
}

TEST(SeriesPlan, NeverRepeatsALevelNorPutsEarlyLevelsOneSwapApart) {
    Refusals refusals;
    PlanResult first = MakeSeries(SmallPlan("first", 11), Palette(), 2, refusals, {});
    ASSERT_TRUE(first.failures.empty()) << first.failures.front();
    PlanResult second = MakeSeries(SmallPlan("second", 12), Palette(), 2, refusals, {});
    std::vector<LevelData> all = first.levels;
    all.insert(all.end(), second.levels.begin(), second.levels.end());
    std::set<Form> forms;
    for (const auto& level : all) EXPECT_TRUE(forms.insert(CanonicalForm(level)).second) << "a level came twice";
    for (std::size_t i = 0; i < all.size(); ++i)
        for (const auto& f : OneSwapForms(all[i]))
            for (std::size_t j = 0; j < all.size(); ++j)
                if (j != i) {
                    EXPECT_NE(f, CanonicalForm(all[j])) << "levels " << i << " and " << j << " are one swap apart";
                }
}

TEST(SeriesPlan, GivesTheSameLevelsWhateverTheThreads) {
    Refusals a, b;
    SeriesPlan p = SmallPlan("same", 5);
    p.stages[0].levels = 4;
    p.stages[0].colours = 4;
    p.stages[0].emptyFrom = p.stages[0].emptyTo = 2;
    EXPECT_EQ(MakeSeries(p, Palette(), 1, a, {}).levels, MakeSeries(p, Palette(), 4, b, {}).levels);
}

// Tight boards (three colours, four branches, birds dealt unevenly) are often losable; a safe
// stage keeps only those where every reachable board can still be won, and a partial opening
// stage only those that open with a partial move and then fly its rest onto a third branch.
TEST(SeriesPlan, ASafeStageKeepsNoLosableBoardAndAPartialOpeningOneOpensSo) {
    SeriesPlan p = SmallPlan("safe", 21);
    p.partialDeals = 2000;
    p.stages[0].levels = 3;
    p.stages[0].uneven = true;
    p.stages[0].safe = true;
    SeriesPlan unsafe = p;
    unsafe.stages[0].safe = false;
    Refusals r1, r2, r3;
    int losable = 0;
    for (const auto& level : MakeSeries(unsafe, Palette(), 2, r1, {}).levels) {
        auto reach = Reach(level, SolveRule::Classic, 100000);
        ASSERT_TRUE(reach.has_value());
        losable += LostBoards(*reach).empty() ? 0 : 1;
    }
    EXPECT_GT(losable, 0) << "the fixture shows nothing unless some plain deal can be lost";
    PlanResult safe = MakeSeries(p, Palette(), 2, r2, {});
    ASSERT_TRUE(safe.failures.empty()) << safe.failures.front();
    for (const auto& level : safe.levels) {
        auto reach = Reach(level, SolveRule::Classic, 100000);
        ASSERT_TRUE(reach.has_value());
        EXPECT_TRUE(LostBoards(*reach).empty());
    }

    SeriesPlan opening = SmallPlan("opening", 23);
    opening.partialDeals = 2000;
    opening.stages[0] = {.levels = 2, .colours = 3, .emptyFrom = 2, .emptyTo = 2, .movesFrom = 6, .movesTo = 6,
                         .safe = true, .partialOpening = true};
    PlanResult opened = MakeSeries(opening, Palette(), 2, r3, {});
    ASSERT_TRUE(opened.failures.empty()) << opened.failures.front();
    for (const auto& level : opened.levels) {
        // Some branch's top run only partly fits on another of its colour, and the rest fits whole on a third.
        bool found = false;
        const int n = static_cast<int>(level.size());
        for (int f = 0; f < n && !found; ++f)
            for (int t = 0; t < n && !found; ++t) {
                if (f == t || level[f].empty() || level[t].empty()) continue;
                const auto a = Puzzle::MoveRules::Of(level[f]);
                const int k = Puzzle::MoveRules::BirdsToFly(a, Puzzle::MoveRules::Of(level[t]), SolveRule::Classic);
                if (k == 0 || k == a.run) continue;
                for (int z = 0; z < n && !found; ++z)
                    found = z != f && z != t && !level[z].empty() &&
                            Puzzle::MoveRules::BirdsToFly({a.count - k, a.top, a.run - k}, Puzzle::MoveRules::Of(level[z]),
                                                          SolveRule::Classic) == a.run - k;
            }
        EXPECT_TRUE(found);
    }
}

// The walk by bird swaps finds boards that random deals almost never give: here the lock
// must matter on each (about one random deal in a few hundred at these sizes) and every
// shortest solution of the middle level must use a partial move.
SeriesPlan LockPlan() {
    SeriesPlan p;
    p.name = "locked";
    p.rule = SolveRule::Challenge;
    p.seed = 9;
    p.lockMatters = true;
    p.walk = 600;
    p.partialDeals = 1500;
    p.rhythmFrom = 1000;
    p.tolerance = 3;
    p.deadTolerance = 1;
    p.candidates = 2;
    p.stages.push_back({.levels = 3, .colours = 5, .emptyFrom = 1, .emptyTo = 1, .movesFrom = 14, .movesTo = 14,
                        .partialEvery = 2, .uneven = true});
    return p;
}

TEST(SeriesPlan, AWalkKeepsOnlyBoardsWhereTheLockMattersTheSameWhateverTheThreads) {
    Refusals a, b;
    PlanResult one = MakeSeries(LockPlan(), Palette(), 1, a, {});
    ASSERT_TRUE(one.failures.empty()) << one.failures.front();
    EXPECT_TRUE(one.warnings.empty()) << one.warnings.front();
    ASSERT_EQ(one.levels.size(), 3u);
    EXPECT_EQ(MakeSeries(LockPlan(), Palette(), 3, b, {}).levels, one.levels);
    for (std::size_t i = 0; i < one.levels.size(); ++i) {
        const LevelData& level = one.levels[i];
        auto locked = Puzzle::LevelSolver(SolveRule::Challenge).Shortest(level);
        auto free = Puzzle::LevelSolver(SolveRule::Classic).Shortest(level);
        ASSERT_TRUE(locked.solved() && free.solved()) << "level " << i + 1;
        EXPECT_GT(locked.moves.size(), free.moves.size()) << "level " << i + 1 << ": the lock changes nothing";
        EXPECT_NEAR(static_cast<int>(locked.moves.size()), 14, 3) << "level " << i + 1;
    }
    // Level 2: no solution of the shortest length gets by with whole runs only.
    auto whole = Puzzle::LevelSolver(SolveRule::Challenge, false)
                     .SolvableWithin(one.levels[1], static_cast<int>(Puzzle::LevelSolver(SolveRule::Challenge).Shortest(one.levels[1]).moves.size()));
    EXPECT_EQ(whole, false);
}

// A rhythm of a hard level every sixth, judged on 1000 playouts, where every level aims alike:
// only the choice makes the rhythm.
SeriesPlan RhythmPlan(const char* name, std::uint64_t seed) {
    SeriesPlan p;
    p.name = name;
    p.seed = seed;
    p.rhythmFrom = 1;
    p.hardEvery = 6;
    p.hardFewerEmpty = false;
    p.hardMoves = 0;
    p.hardDead = 0;
    p.rhythmPlayouts = 1000;
    return p;
}

// With rhythmPlayouts the hard level of a block stands above every level of it, and the
// breather after it below, by dead-end shares that a fresh, larger set of playouts confirms.
TEST(SeriesPlan, AHardLevelStandsAboveItsWholeBlockAndTheBreatherBelowIt) {
    SeriesPlan p = RhythmPlan("rhythm", 21);
    p.tolerance = 20;
    p.deadTolerance = 1;
    p.candidates = 3;
    p.deals = 60;
    p.stages.push_back({.levels = 13, .colours = 5, .emptyFrom = 1, .emptyTo = 1, .movesFrom = 14, .movesTo = 14});
    Refusals refusals;
    PlanResult made = MakeSeries(p, Palette(), 3, refusals, {});
    ASSERT_TRUE(made.failures.empty()) << made.failures.front();
    EXPECT_TRUE(made.warnings.empty()) << made.warnings.front();
    ASSERT_EQ(made.levels.size(), 13u);
    std::vector<int> moves;
    std::vector<double> dead;
    for (const auto& level : made.levels) {
        moves.push_back(static_cast<int>(Puzzle::LevelSolver(SolveRule::Classic).Shortest(level).moves.size()));
        dead.push_back(RandomPlayouts(level, SolveRule::Classic, 4000, 99).DeadEndShare());
    }
    // Levels 6 and 12 are hard (0-based 5 and 11), 7 and 13 breathers; blocks 1-5 and 7-11 before them.
    for (auto [hard, from] : {std::pair{5, 0}, std::pair{11, 6}}) {
        for (int j = from; j < hard; ++j) {
            EXPECT_GE(moves[hard], moves[j]) << "level " << hard + 1 << " against " << j + 1;
            EXPECT_GT(dead[hard], dead[j]) << "level " << hard + 1 << " against " << j + 1;
        }
        EXPECT_LT(moves[hard + 1], moves[hard]) << "breather " << hard + 2;
        EXPECT_LT(dead[hard + 1], dead[hard]) << "breather " << hard + 2;
    }
}

// A hard level whose one dealt board sits below its block, with no rounds of fresh deals to
// look further, is taken out of rhythm with a warning; with rhythmWalk it walks to a board
// above every level of its block instead, the same whatever the threads.
SeriesPlan ShortRhythmPlan(int rhythmWalk) {
    // A seed whose ordinary levels all stand within reach of their targets.
    SeriesPlan p = RhythmPlan("walked", 6);
    p.rhythmRounds = 0;
    p.rhythmWalk = rhythmWalk;
    p.tolerance = 1;
    p.deadTolerance = 0.1;
    p.candidates = 1;
    p.deals = 200;
    p.stages.push_back({.levels = 6, .colours = 5, .emptyFrom = 1, .emptyTo = 1, .movesFrom = 14, .movesTo = 14,
                        .deadFrom = 0.3, .deadTo = 0.3});
    return p;
}

TEST(SeriesPlan, AHardLevelBelowItsBlockWalksAboveIt) {
    Refusals plain;
    PlanResult dealt = MakeSeries(ShortRhythmPlan(0), Palette(), 3, plain, {});
    ASSERT_TRUE(dealt.failures.empty()) << dealt.failures.front();
    ASSERT_EQ(dealt.warnings.size(), 1u);
    EXPECT_NE(dealt.warnings[0].find("level 6: no kept deal stands in its rhythm"), std::string::npos) << dealt.warnings[0];

    Refusals a, b;
    PlanResult walked = MakeSeries(ShortRhythmPlan(150), Palette(), 3, a, {});
    ASSERT_TRUE(walked.failures.empty()) << walked.failures.front();
    EXPECT_TRUE(walked.warnings.empty()) << walked.warnings.front();
    ASSERT_EQ(walked.levels.size(), 6u);
    // Levels 1-5 are the dealt ones; only the hard level changed.
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(walked.levels[i], dealt.levels[i]) << "level " << i + 1;
    EXPECT_NE(walked.levels[5], dealt.levels[5]);
    EXPECT_EQ(MakeSeries(ShortRhythmPlan(150), Palette(), 1, b, {}).levels, walked.levels);
    auto moves = [](const LevelData& level) { return Puzzle::LevelSolver(SolveRule::Classic).Shortest(level).moves.size(); };
    auto dead = [](const LevelData& level) { return RandomPlayouts(level, SolveRule::Classic, 4000, 99).DeadEndShare(); };
    const LevelData& hard = walked.levels[5];
    for (std::size_t j = 0; j < 5; ++j) {
        EXPECT_GE(moves(hard), moves(walked.levels[j])) << "against level " << j + 1;
        EXPECT_GT(dead(hard), dead(walked.levels[j])) << "against level " << j + 1;
    }
}

}  // namespace
