// Every search of the solver, on boards from the packaged series and a few made by hand,
// returns exactly the answer and the counts recorded here: the level tool rebuilds a series
// from its seed byte for byte and the par and the stuck light read these answers, so making
// the solver faster must not change which solution it returns, when it gives up, or how many
// states it visits.
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>

#include "levels/LevelSolver.h"

namespace {

using namespace Puzzle;
using Status = SolveResult::Status;

// Classic levels 22, 45, 72, 150 and 300 and challenge levels 41 and 54 as packaged when
// these counts were recorded (copied, so that a new series does not change the table).
const LevelData kClassic22{{3, 5, 1, 0}, {5, 5, 3, 1}, {9, 0, 1, 9}, {3, 9, 9, 1}, {0, 3, 5, 0}, {}, {}};
// Each inner list is a branch of up to four numbers, and moves take from its end. In the recorded
// answer for kClassic22, 3>5 lifts the 1 off {3, 9, 9, 1}, and 2>3 can then put the 9 of {9, 0, 1,
// 9} there to make {3, 9, 9, 9}.
const LevelData kClassic45{{0, 0, 0, 8}, {8, 4, 3, 9}, {7, 9, 4, 4}, {7, 8, 7, 9}, {3, 9, 0, 7}, {3, 3, 8, 4}, {}, {}};
// Tells the searches apart: Shortest and Solve with a cap of 300 both need 20 moves but pick
// different ones, while Any takes 28.
const LevelData kClassic72{{4, 5, 8, 8}, {1, 3, 3, 0}, {8, 0, 1, 8}, {2, 5, 0, 0}, {2, 2, 3, 4},
                           {5, 1, 4, 3}, {5, 4, 1, 2}, {},           {}};
// Eight full branches and a single empty one leave little room. Shortest finds 26 moves, Solve
// with a cap of 300 finds 27, and Any finds 34.
const LevelData kClassic150{{8, 0, 3, 6}, {2, 5, 5, 9}, {0, 1, 8, 0}, {1, 3, 9, 2}, {9, 1, 8, 5},
                            {3, 9, 6, 8}, {2, 6, 3, 0}, {1, 2, 6, 5}, {}};
// Eleven branches, none empty: the third word of a state holds three of them.
const LevelData kClassic300{{3, 8, 0, 7}, {1, 3, 0, 6}, {5, 5, 9, 7}, {6, 3, 2, 8}, {5, 1, 9, 6}, {5, 2},
                            {3, 7, 9, 8}, {4, 8, 9, 4}, {2, 2},       {0, 1, 0, 7}, {6, 4, 1, 4}};
// Run under both rules. The 18 moves are the same, but Shortest explores 4265 states under
// Challenge and 22261 under Classic, so a change in either rule's handling shows in the counts.
const LevelData kChallenge41{{8, 0, 4, 4}, {5, 7, 8, 4}, {5, 0, 2, 0}, {2, 8, 4, 8}, {2, 5, 7, 7}, {7, 5, 2, 0}, {}, {}};
// The shortest challenge answer has 21 moves, which is why the test of SolvableWithin below
// expects a refusal at 20.
const LevelData kChallenge54{{4, 4, 9, 7}, {2, 9, 8, 6}, {9, 4, 8, 6}, {3, 2, 3, 4}, {7, 3, 2, 6},
                             {8, 9, 8, 3}, {6, 7, 7, 2}, {},           {}};
// Classic level 69 cannot be won under the challenge rule.
const LevelData kClassic69{{0, 6, 5, 3}, {1, 6, 5, 5}, {6, 1, 7, 0}, {7, 6, 7, 3}, {1, 0, 0, 3}, {1, 5, 3, 7}, {}};
// A random deal that only the classic rule wins.
const LevelData kTrapped{{6, 5, 1, 1}, {3, 6, 2, 0}, {0, 0, 5, 7}, {5, 3, 0, 2}, {6, 7, 4, 2},
                         {1, 4, 7, 5}, {7, 3, 2, 4}, {3, 6, 1, 4}, {}};
// Twelve branches, most of them empty and two short stacks of one colour.
const LevelData kTwelve{{0, 1, 2, 0}, {1, 2, 0, 1}, {2, 0, 1, 2}, {4, 4}, {4, 4}, {}, {}, {}, {}, {}, {}, {}};

// Chooses the solver call for a row. Whole also calls Shortest, but on a solver built with its
// second argument false. The failure trace prints these as numbers in declaration order, from 0
// for Shortest to 3 for Solve.
enum class Search { Shortest, Whole, Any, Solve };

// One row of the table: the input of a search, then everything expected of it. A row belongs to
// its exact cap, since the same board and search can be solved at one cap and given up at the next
// lower one, as kClassic22 is at 3518 and 3517.
struct Recorded {
    // A reference, so the board must outlive the table; the constants above do.
    const LevelData& level;
    SolveRule rule;
    Search search;
    std::size_t cap;  ///< maxStates (Solve: its shortest search's budget)
    // GaveUp and Unsolvable are different answers: kTrapped under Challenge gives up in Any at a
    // cap of 100, but is proved unsolvable when the cap allows all 371 states.
    Status status;
    // Compared exactly, not as upper limits. They can move while the answer stays: for kClassic22,
    // Shortest explores 3298 states and Whole 3082, with identical moves. Solve may explore more
    // than its cap, as in 432 states for kTrapped with a cap of 100.
    std::uint64_t explored, generated;
    const char* moves;  ///< "from>to" tap-moves
};

// Writes moves in the table's form, with a space before each one but the first: 3 to 5 followed by
// 2 to 3 becomes "3>5 2>3". No moves give an empty string, which is what the rows that gave up or
// are unsolvable expect.
std::string Moves(const SolveResult& r) {
    std::string s;
    for (const SolverMove& m : r.moves) s += (s.empty() ? "" : " ") + std::to_string(m.from) + ">" + std::to_string(m.to);
    return s;
}

// Caps just below and at the fewest states a shortest search needs pin the give-up test;
// Solve with small budgets runs the weighted best-first search and the depth-first one after it.
const Recorded kRecorded[] = {
        {kClassic22, SolveRule::Classic, Search::Shortest, 4000000, Status::Solved, 3298, 19824, "3>5 2>3 1>2 2>5 0>2 4>2 0>5 4>0 1>4 0>1 4>0 2>4 3>2 0>3"},
        {kClassic22, SolveRule::Classic, Search::Shortest, 3517, Status::GaveUp, 3292, 19791, ""},
        {kClassic22, SolveRule::Classic, Search::Shortest, 3518, Status::Solved, 3298, 19824, "3>5 2>3 1>2 2>5 0>2 4>2 0>5 4>0 1>4 0>1 4>0 2>4 3>2 0>3"},
        {kClassic22, SolveRule::Classic, Search::Whole, 4000000, Status::Solved, 3082, 17428, "3>5 2>3 1>2 2>5 0>2 4>2 0>5 4>0 1>4 0>1 4>0 2>4 3>2 0>3"},
        {kClassic22, SolveRule::Classic, Search::Any, 20000000, Status::Solved, 19, 92, "1>5 3>5 2>3 5>2 2>5 4>2 0>2 5>0 0>5 0>4 0>1 1>0 4>1 0>4 4>0 2>4 3>2 0>3"},
        {kClassic22, SolveRule::Classic, Search::Solve, 300, Status::Solved, 228, 961, "3>5 2>3 1>2 2>5 0>2 4>2 0>5 4>0 1>4 0>1 4>0 2>4 3>2 0>3"},
        {kClassic22, SolveRule::Challenge, Search::Shortest, 4000000, Status::Solved, 1345, 4805, "3>5 2>3 1>2 2>5 0>2 4>2 0>5 4>0 1>4 0>1 4>0 2>4 3>2 0>3"},
        {kClassic45, SolveRule::Classic, Search::Shortest, 4000000, Status::Solved, 10115, 69065, "3>6 4>3 1>6 2>7 5>7 0>5 4>0 2>6 3>2 5>3 1>5 4>6 4>5 1>7 3>1 2>3"},
        {kClassic45, SolveRule::Classic, Search::Shortest, 10652, Status::GaveUp, 10083, 68789, ""},
        {kClassic45, SolveRule::Classic, Search::Shortest, 10653, Status::Solved, 10115, 69065, "3>6 4>3 1>6 2>7 5>7 0>5 4>0 2>6 3>2 5>3 1>5 4>6 4>5 1>7 3>1 2>3"},
        {kClassic45, SolveRule::Classic, Search::Whole, 4000000, Status::Solved, 8758, 55711, "3>6 4>3 1>6 2>7 5>7 0>5 4>0 2>6 3>2 5>3 1>5 4>6 4>5 1>7 3>1 2>3"},
        {kClassic45, SolveRule::Classic, Search::Any, 20000000, Status::Solved, 21, 98, "0>6 5>7 6>5 2>7 1>2 3>2 4>3 0>4 4>0 2>4 2>0 4>0 4>1 3>2 5>3 1>5 7>1 1>7 3>1 2>3"},
        {kClassic45, SolveRule::Classic, Search::Any, 10, Status::GaveUp, 11, 58, ""},
        {kClassic45, SolveRule::Classic, Search::Solve, 300, Status::Solved, 181, 757, "3>6 4>3 1>6 2>7 5>7 0>5 4>0 2>6 3>2 5>3 1>5 4>6 4>5 1>7 3>1 2>3"},
        {kClassic45, SolveRule::Classic, Search::Solve, 20, Status::Solved, 25, 125, "0>6 5>7 6>5 2>7 1>2 3>2 4>3 0>4 4>0 2>4 2>0 4>0 4>1 3>2 5>3 1>5 7>1 1>7 3>1 2>3"},
        {kClassic72, SolveRule::Classic, Search::Shortest, 4000000, Status::Solved, 32616, 267892, "3>7 1>7 5>1 1>8 4>5 4>8 6>4 2>8 0>8 2>6 6>1 5>6 2>7 2>8 5>1 3>0 3>4 0>5 6>0 5>6"},
        {kClassic72, SolveRule::Classic, Search::Whole, 4000000, Status::Solved, 27380, 212416, "3>7 1>7 5>1 1>8 4>5 4>8 6>4 2>8 0>8 2>6 6>1 5>6 2>7 2>8 5>1 3>0 3>4 0>5 6>0 5>6"},
        {kClassic72, SolveRule::Classic, Search::Any, 20000000, Status::Solved, 30, 103, "4>7 5>4 7>5 5>7 0>8 2>8 5>2 5>0 0>5 0>7 2>0 3>2 5>3 3>5 6>3 0>6 6>0 7>6 6>7 5>6 4>5 3>4 1>3 5>1 1>5 0>1 2>3 2>8"},
        {kClassic72, SolveRule::Classic, Search::Solve, 300, Status::Solved, 246, 779, "3>7 1>7 5>1 1>8 4>5 4>8 6>4 6>1 5>6 5>1 3>5 3>4 2>3 0>3 2>1 2>7 2>3 0>5 6>0 5>6"},
        {kClassic150, SolveRule::Classic, Search::Shortest, 4000000, Status::Solved, 56666, 448617, "7>8 4>8 5>4 5>7 1>5 1>8 3>1 7>8 0>8 3>5 0>3 6>0 2>0 6>3 7>1 6>8 0>8 4>0 1>6 2>0 4>2 5>4 3>5 2>3 3>7 2>8"},
        {kClassic150, SolveRule::Classic, Search::Shortest, 59724, Status::GaveUp, 56653, 448539, ""},
        {kClassic150, SolveRule::Classic, Search::Any, 20000000, Status::Solved, 49, 138, "2>8 5>2 0>5 6>8 0>6 8>0 5>8 1>5 7>1 8>7 7>8 3>7 3>5 6>3 8>6 6>8 6>7 2>6 2>8 0>2 0>6 3>0 3>8 7>2 7>8 4>3 6>4 4>6 8>4 1>3 1>2 4>8 5>4 0>5"},
        {kClassic150, SolveRule::Classic, Search::Solve, 300, Status::Solved, 246, 725, "7>8 4>8 5>4 5>7 1>5 1>8 3>1 7>8 0>8 3>5 0>3 6>0 2>0 6>3 7>1 6>8 1>6 5>1 3>5 3>7 0>3 4>0 2>0 4>7 1>4 2>7 2>3"},
        {kClassic150, SolveRule::Classic, Search::Solve, 20, Status::Solved, 61, 161, "2>8 5>2 0>5 6>8 0>6 8>0 5>8 1>5 7>1 8>7 7>8 3>7 3>5 6>3 8>6 6>8 6>7 2>6 2>8 0>2 0>6 3>0 3>8 7>2 7>8 4>3 6>4 4>6 8>4 1>3 1>2 4>8 5>4 0>5"},
        {kClassic300, SolveRule::Classic, Search::Shortest, 20000, Status::GaveUp, 11005, 64447, ""},
        // About half a million states: past the first block of stored states and several index growths.
        {kClassic300, SolveRule::Classic, Search::Shortest, 4000000, Status::Solved, 395765, 4075390,
         "8>5 2>8 9>8 0>8 0>9 3>0 6>0 6>2 6>8 5>8 3>8 7>8 10>8 3>6 4>3 1>3 4>7 10>4 8>10 2>8 7>8 9>8 4>9 1>8 2>4 0>2 4>5 7>2 10>7 3>10 1>6 9>1 8>9 0>6"},
        {kClassic300, SolveRule::Classic, Search::Any, 20000000, Status::Solved, 57, 273, "8>5 0>8 9>8 0>9 6>0 3>0 5>3 2>8 6>2 8>6 6>8 3>5 3>8 5>8 6>3 3>6 1>3 9>1 4>3 1>9 2>4 9>1 9>8 4>2 1>8 6>1 2>4 9>6 8>9 4>2 4>8 6>4 2>8 2>5 4>2 4>5 1>4 1>2 0>1 0>4 10>0 2>10 10>2 0>10 7>10 8>7 7>8 1>7 7>1 10>7 3>10"},
        {kClassic300, SolveRule::Classic, Search::Solve, 2000, Status::Solved, 1338, 5503, "8>5 2>8 9>8 0>8 0>9 3>0 6>0 6>2 6>8 5>8 3>8 2>8 2>5 0>2 3>0 4>3 1>3 4>8 0>6 7>0 10>0 7>8 10>4 0>10 7>2 10>7 3>10 9>0 4>9 4>5 1>0 1>6 9>1 0>9"},
        {kChallenge41, SolveRule::Challenge, Search::Shortest, 4000000, Status::Solved, 4265, 15477, "0>6 1>6 5>0 2>0 0>7 3>1 1>0 4>1 5>2 3>6 4>5 2>4 2>7 5>2 1>5 1>2 3>0 3>4"},
        {kChallenge41, SolveRule::Challenge, Search::Whole, 4000000, Status::Solved, 3695, 11328, "0>6 1>6 5>0 2>0 0>7 3>1 1>0 4>1 5>2 3>6 4>5 2>4 2>7 5>2 1>5 1>2 3>0 3>4"},
        {kChallenge41, SolveRule::Challenge, Search::Any, 20000000, Status::Solved, 26, 87, "3>6 1>3 6>1 1>6 4>1 2>7 5>7 2>5 7>2 4>7 5>4 7>5 5>7 1>5 1>7 2>1 2>7 3>2 6>3 0>2 1>0 0>1 3>0 3>4"},
        {kChallenge41, SolveRule::Challenge, Search::Solve, 300, Status::Solved, 156, 774, "0>6 1>6 5>0 2>0 0>7 3>1 1>0 4>1 5>2 3>6 4>5 2>4 2>7 5>2 1>5 1>2 3>0 3>4"},
        {kChallenge41, SolveRule::Classic, Search::Shortest, 4000000, Status::Solved, 22261, 157061, "0>6 1>6 5>0 2>0 0>7 3>1 1>0 4>1 5>2 3>6 4>5 2>4 2>7 5>2 1>5 1>2 3>0 3>4"},
        {kChallenge54, SolveRule::Challenge, Search::Shortest, 4000000, Status::Solved, 6277, 19910, "5>7 1>8 2>8 4>8 6>4 0>6 5>1 5>0 1>5 0>1 3>0 3>7 4>3 2>5 7>4 2>0 1>2 3>1 4>3 6>4 6>8"},
        {kChallenge54, SolveRule::Challenge, Search::Shortest, 3000, Status::GaveUp, 2389, 7755, ""},
        {kChallenge54, SolveRule::Challenge, Search::Any, 20000000, Status::Solved, 33, 130, "3>7 5>3 4>8 6>4 0>6 2>8 2>5 7>2 1>8 5>1 2>7 2>0 1>5 1>2 0>1 0>7 5>2 1>5 1>0 5>0 2>5 4>1 3>4 1>3 3>1 4>3 6>4 6>8"},
        {kChallenge54, SolveRule::Challenge, Search::Solve, 200, Status::Solved, 137, 588, "2>7 1>7 4>7 6>4 0>6 1>2 0>1 3>0 5>3 3>8 4>3 4>8 6>4 6>7 2>6 5>6 1>5 3>1 3>8 2>0 5>2 5>6"},
        {kClassic69, SolveRule::Challenge, Search::Shortest, 4000000, Status::Unsolvable, 118, 331, ""},
        {kClassic69, SolveRule::Challenge, Search::Any, 20000000, Status::Unsolvable, 118, 331, ""},
        {kClassic69, SolveRule::Challenge, Search::Whole, 4000000, Status::Unsolvable, 83, 160, ""},
        {kClassic69, SolveRule::Challenge, Search::Solve, 40, Status::Unsolvable, 140, 390, ""},
        {kTrapped, SolveRule::Challenge, Search::Shortest, 4000000, Status::Unsolvable, 371, 830, ""},
        {kTrapped, SolveRule::Challenge, Search::Any, 20000000, Status::Unsolvable, 371, 830, ""},
        {kTrapped, SolveRule::Challenge, Search::Any, 100, Status::GaveUp, 101, 182, ""},
        {kTrapped, SolveRule::Challenge, Search::Solve, 100, Status::Unsolvable, 432, 987, ""},
        {kTrapped, SolveRule::Classic, Search::Any, 20000000, Status::Solved, 37, 147, "5>8 2>5 8>2 2>8 1>2 3>1 2>3 3>2 3>2 3>8 0>3 8>0 0>8 1>8 0>1 4>8 7>4 3>7 7>3 1>7 1>2 7>0 2>7 5>1 4>5 1>4 4>1 0>4 6>0 8>6 6>8 7>6 6>7 1>6 5>0 3>5"},
        {kTwelve, SolveRule::Classic, Search::Shortest, 4000000, Status::Solved, 2804, 32797, "2>5 1>2 0>1 0>5 2>0 1>2 3>4 1>5 0>1 2>0 2>5"},
        {kTwelve, SolveRule::Challenge, Search::Shortest, 4000000, Status::Solved, 2804, 32794, "2>5 1>2 0>1 0>5 2>0 1>2 3>4 1>5 0>1 2>0 2>5"},
        {kTwelve, SolveRule::Classic, Search::Any, 20000000, Status::Solved, 14, 47, "3>4 0>3 2>0 1>2 3>1 1>3 0>1 2>0 3>2 2>3 1>2 0>1 0>3"},
        {kTwelve, SolveRule::Challenge, Search::Solve, 50, Status::Solved, 28, 141, "3>4 2>3 1>2 0>1 0>3 2>0 1>2 1>3 0>1 2>0 2>3"},
};

// Runs every row with a solver of its own, so no row depends on the ones before it.
TEST(SolverRecordedResults, EverySearchReturnsTheRecordedAnswerAndCounts) {
    for (const Recorded& c : kRecorded) {
        // The row index is the distance of the element from the start of the table, so c must stay
        // a reference; a copy would have an unrelated address.
        SCOPED_TRACE(::testing::Message() << "row " << (&c - kRecorded) << " rule " << static_cast<int>(c.rule) << " search "
                                          << static_cast<int>(c.search) << " cap " << c.cap);
        // False only for Whole, whose rows visit fewer states than the matching Shortest rows yet
        // return the same moves.
        LevelSolver solver(c.rule, c.search != Search::Whole);
        // Shortest and Whole share the last call; only the constructor argument above separates
        // them.
        SolveResult r = c.search == Search::Any     ? solver.Any(c.level, c.cap)
                        : c.search == Search::Solve ? solver.Solve(c.level, c.cap)
                                                    : solver.Shortest(c.level, c.cap);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.explored, c.explored);
        EXPECT_EQ(r.generated, c.generated);
        // One side is a std::string, so the text is compared and not the pointers.
        EXPECT_EQ(Moves(r), c.moves);
        // Only a solved Shortest or Whole search may claim a minimal answer. Solve on kClassic22
        // with a cap of 300 returns the same 14 moves as Shortest and is still not marked minimal.
        EXPECT_EQ(r.minimal, c.status == Status::Solved && (c.search == Search::Shortest || c.search == Search::Whole));
    }
}

// Checks the limit on either side of the shortest length in the table above. kClassic45 needs 16
// moves, so 15 must answer false and 16 true; kClassic150 changes in the same way between 25 and
// 26.
TEST(SolverRecordedResults, SolvableWithinAnswersAtTheShortestLength) {
    struct Case {
        const LevelData& level;
        SolveRule rule;
        int maxMoves;
        std::size_t cap;
        // Empty means the cap ran out before an answer was known, which must not be taken for
        // false.
        std::optional<bool> answer;
    };
    // The cap of 59,724 is the one at which Shortest gives up on kClassic150 in the table, so 26
    // moves give no answer there although they are enough. kClassic69 cannot be won under
    // Challenge, so even 40 moves answer false.
    const Case cases[] = {
        {kClassic45, SolveRule::Classic, 15, 4'000'000, false},
        {kClassic45, SolveRule::Classic, 16, 4'000'000, true},
        {kClassic150, SolveRule::Classic, 25, 4'000'000, false},
        {kClassic150, SolveRule::Classic, 26, 4'000'000, true},
        {kClassic150, SolveRule::Classic, 26, 59'724, std::nullopt},
        {kChallenge54, SolveRule::Challenge, 20, 4'000'000, false},
        {kClassic69, SolveRule::Challenge, 40, 4'000'000, false},
    };
    // Both sides are optionals, so an empty answer does not compare equal to false.
    for (const Case& c : cases)
        EXPECT_EQ(LevelSolver(c.rule).SolvableWithin(c.level, c.maxMoves, c.cap), c.answer) << "within " << c.maxMoves;
}

// The stuck light's worker stops a search that a newer board made pointless; the flag is read
// every 1024 states expanded.
TEST(SolverRecordedResults, AStopFlagEndsTheSearchAtItsNextPoll) {
    // Set before the search begins, so the first poll already sees it and the counts below are
    // repeatable without a second thread.
    std::atomic<bool> stop{true};
    LevelSolver solver(SolveRule::Classic);
    // The solver is given the flag's address, so the flag must live as long as any search that may
    // read it.
    solver.SetStop(&stop);
    SolveResult r = solver.Shortest(kClassic150);
    EXPECT_EQ(r.status, Status::GaveUp);
    // The search does stop work before the first poll: exactly 1024 states are expanded, not zero.
    EXPECT_EQ(r.explored, 1024u);
    EXPECT_EQ(r.generated, 3983u);
    EXPECT_TRUE(r.moves.empty());
    // Clearing the flag is enough for the next search; SetStop is not called again.
    stop = false;
    // Reuses the stopped solver on purpose, to show that the abandoned search leaves nothing
    // behind.
    r = solver.Shortest(kClassic150);
    EXPECT_EQ(r.status, Status::Solved);
    // The same count as the uncapped row for kClassic150, so the second search started from
    // scratch.
    EXPECT_EQ(r.explored, 56666u);
}

}  // namespace
