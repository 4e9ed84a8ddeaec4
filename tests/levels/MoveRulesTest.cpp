// The rule book, and the solver's packed form held against it.
#include <gtest/gtest.h>

#include <vector>

#include "levels/MoveRules.h"
#include "levels/PackedStack.h"

namespace {

using namespace Puzzle;

struct FlyCase {
    const char* name;
    std::vector<int> from, to;  // bottom bird first
    SolveRule rule;
    int birds;  // 0 = not allowed
};

class BirdsToFly : public ::testing::TestWithParam<FlyCase> {};

// BirdsToFly must agree with the two yes-or-no rules taken together. CanMove is not given the
// rule, so keeping a solved branch in place under Challenge is the work of CanLeave.
TEST_P(BirdsToFly, TheTopRunGoesAsFarAsItFits) {
    const FlyCase& c = GetParam();
    EXPECT_EQ(MoveRules::BirdsToFly(MoveRules::Of(c.from), MoveRules::Of(c.to), c.rule), c.birds);
    EXPECT_EQ(MoveRules::CanMove(MoveRules::Of(c.from), MoveRules::Of(c.to)) && MoveRules::CanLeave(MoveRules::Of(c.from), c.rule),
              c.birds > 0);
}

// In RunCutByRoom three 2s meet two free places, so two fly. FullTargetRefused has matching top
// colours, so only the lack of room refuses it. MixedFullBranchMayLeave is full but not of one
// colour, so Challenge does not lock it.
INSTANTIATE_TEST_SUITE_P(
    Rules, BirdsToFly,
    ::testing::Values(FlyCase{"WholeRunOntoEmpty", {1, 2, 2, 2}, {}, SolveRule::Classic, 3},
                      FlyCase{"RunCutByRoom", {1, 2, 2, 2}, {3, 2}, SolveRule::Classic, 2},
                      FlyCase{"OneBirdFillsTheLastSlot", {2, 2}, {2, 2, 2}, SolveRule::Challenge, 1},
                      FlyCase{"DifferentTopRefused", {1, 2}, {2, 1}, SolveRule::Classic, 0},
                      FlyCase{"FullTargetRefused", {5}, {1, 2, 3, 5}, SolveRule::Classic, 0},
                      FlyCase{"EmptySourceRefused", {}, {}, SolveRule::Classic, 0},
                      FlyCase{"SolvedStaysUnderChallenge", {4, 4, 4, 4}, {}, SolveRule::Challenge, 0},
                      FlyCase{"MixedFullBranchMayLeave", {3, 4, 4, 4}, {}, SolveRule::Challenge, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MoveRules, OnlyAFourOfOneColourSolvesAndFliesAwayOnlyUnderClassic) {
    EXPECT_TRUE(MoveRules::IsSolved(MoveRules::Of(std::vector<int>{6, 6, 6, 6})));
    EXPECT_FALSE(MoveRules::IsSolved(MoveRules::Of(std::vector<int>{6, 6, 6})));
    EXPECT_FALSE(MoveRules::IsSolved(MoveRules::Of(std::vector<int>{1, 6, 6, 6})));
    EXPECT_TRUE(MoveRules::FliesAway(MoveRules::Of(std::vector<int>{6, 6, 6, 6}), SolveRule::Classic));
    EXPECT_FALSE(MoveRules::FliesAway(MoveRules::Of(std::vector<int>{6, 6, 6, 6}), SolveRule::Challenge));
    // A four still on its branch counts as won whatever the rule. The same four birds split over
    // two branches do not.
    EXPECT_TRUE(MoveRules::IsWon({{}, {2, 2, 2, 2}}));
    EXPECT_FALSE(MoveRules::IsWon({{2, 2}, {2, 2}}));
}

// Every stack of up to four birds over three colours, every pair, both rules: the packed move
// leaves exactly the stacks the rule book's move on level data leaves.
TEST(PackedStack, EveryMoveOfTheRuleBookOnSmallStacks) {
    // The list grows while it is read: each stack shorter than four adds three longer ones at the
    // end. It is walked by index, and the stack is copied before the push, because push_back may
    // move the whole list.
    std::vector<std::vector<int>> stacks{{}};
    for (std::size_t i = 0; i < stacks.size(); ++i)
        if (stacks[i].size() < static_cast<std::size_t>(MoveRules::STACK_SIZE))
            for (int c = 1; c <= 3; ++c) {
                auto s = stacks[i];
                s.push_back(c);
                stacks.push_back(s);
            }
    // One empty stack, then 3, 9, 27 and 81 stacks of one to four birds: 121 in all, so the loops
    // below try 2 x 121 x 121 = 29282 pairs.
    ASSERT_EQ(stacks.size(), 1u + 3 + 9 + 27 + 81);
    int moves = 0;
    for (SolveRule rule : {SolveRule::Classic, SolveRule::Challenge})
        for (const auto& a : stacks)
            for (const auto& b : stacks) {
                LevelData level{a, b};
                const bool allowed = MoveRules::Apply(level, 0, 1, rule);
                // The packed form never holds a branch that has flown away already.
                Packed::Stack from = Packed::Pack(a), to = Packed::Pack(b);
                // An empty packed stack is 0. The comparison below runs for refused moves too, so
                // Apply is expected to clear a finished four from the level data even when it
                // returns false.
                if (MoveRules::FliesAway(Packed::View(from), rule)) from = 0;
                if (MoveRules::FliesAway(Packed::View(to), rule)) to = 0;
                SCOPED_TRACE(::testing::Message() << "rule " << static_cast<int>(rule) << " from " << ::testing::PrintToString(a)
                                                  << " to " << ::testing::PrintToString(b));
                // Move changes both packed stacks in place, so the lines below compare the results
                // and not the stacks as they were packed.
                ASSERT_EQ(Packed::Move(from, to, rule), allowed);
                EXPECT_EQ(Packed::Unpack(from), level[0]);
                EXPECT_EQ(Packed::Unpack(to), level[1]);
                moves += allowed;
            }
    // Without this the test would also pass if both forms refused every move.
    EXPECT_GT(moves, 0);
}

}  // namespace
