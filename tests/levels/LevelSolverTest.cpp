// The solver on small hand-made levels under both rules, checked against a plain
// breadth-first search over the level data itself (no canonical states, no pruning).
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <optional>

#include "levels/LevelSolver.h"

namespace {

using namespace Puzzle;
using Status = SolveResult::Status;

// Shortest tap-move count by brute force, or nothing when no win is reachable.
std::optional<int> OracleShortest(const LevelData& start, SolveRule rule) {
    // Moves come from the solver's own Apply, so the oracle checks the search and not the move
    // rules; those have tests of their own below.
    LevelSolver solver(rule);
    // Serves as the set of visited states and as their distance from the start. The key is the
    // exact level, so the same branches in another order count as another state: slower, but
    // independent of the solver's shortcuts.
    std::map<LevelData, int> depth{{start, 0}};
    std::deque<LevelData> queue{start};
    // The loop tests only newly reached states, so a level won as built has to be caught here.
    if (LevelSolver::IsWon(start)) return 0;
    while (!queue.empty()) {
        LevelData s = queue.front();
        queue.pop_front();
        int d = depth[s];
        for (int f = 0; f < static_cast<int>(s.size()); ++f)
            for (int t = 0; t < static_cast<int>(s.size()); ++t) {
                // Apply changes the level it is given, so each try needs its own copy of s.
                LevelData next = s;
                if (!solver.Apply(next, {f, t})) continue;
                // A state already in the map was reached in as many moves or fewer, so its first
                // depth stands and it is not queued again.
                if (!depth.emplace(next, d + 1).second) continue;
                // States leave the queue in order of depth, so the first win reached is also a
                // shortest one.
                if (LevelSolver::IsWon(next)) return d + 1;
                queue.push_back(next);
            }
    }
    return std::nullopt;
}

// The ASSERT leaves only this helper, at the first illegal move; the calling test goes on.
void ExpectReplaysToWin(const LevelData& level, SolveRule rule, const SolveResult& r) {
    LevelSolver solver(rule);
    LevelData s = level;
    for (const auto& m : r.moves) ASSERT_TRUE(solver.Apply(s, m)) << "illegal move " << m.from << ">" << m.to;
    EXPECT_TRUE(LevelSolver::IsWon(s));
}

struct Case {
    const char* name;
    LevelData level;
    SolveRule rule;
    Status status;
    int moves;  // shortest length when solved
};

class HandMade : public ::testing::TestWithParam<Case> {};

TEST_P(HandMade, ShortestMatchesTheExpectedLength) {
    const Case& c = GetParam();
    SolveResult r = LevelSolver(c.rule).Shortest(c.level);
    ASSERT_EQ(r.status, c.status) << r.error;
    // Cases without a solution carry 0 in moves only as a filler, so nothing after the status is
    // compared for them.
    if (c.status != Status::Solved) return;
    EXPECT_TRUE(r.minimal);
    EXPECT_EQ(static_cast<int>(r.moves.size()), c.moves);
    ExpectReplaysToWin(c.level, c.rule, r);
    EXPECT_EQ(OracleShortest(c.level, c.rule), std::optional<int>(c.moves));
}

// Three colours, four birds each. Classic wins because a completed branch empties and can be used
// again; under Challenge it stays occupied and the same deal has no solution.
const LevelData kNeedsFreedBranch{{7, 0, 9, 9}, {7, 9, 0, 9}, {7, 7, 0, 0}, {}};
// Under Classic the four 0s leave and their branch takes the 2s, then the 1s join the 1s and the
// 2s join the 2s: three moves. Under Challenge the 0s stay, and the other two branches are full,
// so no move is possible.
const LevelData kBuiltFull{{0, 0, 0, 0}, {1, 1, 2, 2}, {2, 2, 1, 1}};

// A level with wrong colour counts is Unsolvable, while one that breaks the limits on branches or
// birds is BadLevel. NoRoom has correct counts but two full branches, so not even a first move
// exists.
INSTANTIATE_TEST_SUITE_P(
    Levels, HandMade,
    ::testing::Values(
        Case{"TwoColoursThreeMoves", {{0, 0, 1, 1}, {1, 1, 0, 0}, {}}, SolveRule::Classic, Status::Solved, 3},
        Case{"TwoColoursThreeMovesChallenge", {{0, 0, 1, 1}, {1, 1, 0, 0}, {}}, SolveRule::Challenge, Status::Solved, 3},
        Case{"WonAsBuilt", {{3, 3, 3, 3}, {}}, SolveRule::Challenge, Status::Solved, 0},
        Case{"OneMoveJoins", {{5, 5}, {5, 5}}, SolveRule::Classic, Status::Solved, 1},
        Case{"FreedBranchNeededClassic", kNeedsFreedBranch, SolveRule::Classic, Status::Solved, 8},
        Case{"FreedBranchNeededChallenge", kNeedsFreedBranch, SolveRule::Challenge, Status::Unsolvable, 0},
        Case{"BuiltFullFliesAwayClassic", kBuiltFull, SolveRule::Classic, Status::Solved, 3},
        Case{"BuiltFullStaysChallenge", kBuiltFull, SolveRule::Challenge, Status::Unsolvable, 0},
        Case{"NoRoom", {{0, 1, 0, 1}, {1, 0, 1, 0}}, SolveRule::Classic, Status::Unsolvable, 0},
        Case{"InvalidCounts", {{0, 1}, {1, 0}}, SolveRule::Classic, Status::Unsolvable, 0},
        Case{"ThirteenBranches", LevelData(13), SolveRule::Classic, Status::BadLevel, 0},
        Case{"FiveBirds", {{1, 1, 1, 1, 1}, {}}, SolveRule::Classic, Status::BadLevel, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LevelSolverMoves, ARunMovesBirdByBirdWhileItFits) {
    LevelSolver solver(SolveRule::Classic);
    LevelData level{{1, 2, 2, 2}, {3, 2}, {}};
    // The last number is the outermost bird. Branch 1 has room for two, so two of the three 2s
    // move and one stays behind.
    ASSERT_TRUE(solver.Apply(level, {0, 1}));
    EXPECT_EQ(level, (LevelData{{1, 2}, {3, 2, 2, 2}, {}}));
    // Onto an empty branch the whole run goes; a different top colour refuses the move.
    ASSERT_TRUE(solver.Apply(level, {1, 2}));
    EXPECT_EQ(level, (LevelData{{1, 2}, {3}, {2, 2, 2}}));
    // Branch 0 has room for two more, but its top is 2 and the moving bird is 3.
    EXPECT_FALSE(solver.Apply(level, {1, 0}));
    EXPECT_FALSE(solver.Apply(level, {0, 0}));
}

TEST(LevelSolverMoves, AFullBranchOfOneColourLeavesOrLocks) {
    LevelData start{{4, 4, 4}, {4}, {}};
    LevelData classic = start, challenge = start;
    // The single 4 completes the other three. Classic then empties the branch at once, within the
    // same move, while Challenge keeps the four birds in place.
    ASSERT_TRUE(LevelSolver(SolveRule::Classic).Apply(classic, {1, 0}));
    EXPECT_EQ(classic, (LevelData{{}, {}, {}}));
    ASSERT_TRUE(LevelSolver(SolveRule::Challenge).Apply(challenge, {1, 0}));
    EXPECT_EQ(challenge, (LevelData{{4, 4, 4, 4}, {}, {}}));
    EXPECT_FALSE(LevelSolver(SolveRule::Challenge).Apply(challenge, {0, 2})) << "a solved branch is not selectable";
}

// Random deals (fixed seeds) of a few colours: the canonical search must agree with brute force.
LevelData Deal(int colours, int empty, unsigned seed) {
    // Four birds of each colour, so every deal passes the counting rule.
    std::vector<int> birds;
    for (int c = 0; c < colours; ++c)
        for (int k = 0; k < 4; ++k) birds.push_back(c);
    // Fisher-Yates shuffle from the back. It needs at least one colour, because with no birds the
    // unsigned size minus one would wrap round.
    for (std::size_t i = birds.size() - 1; i > 0; --i) {
        // A hand-written generator with unsigned wrap-around gives the same deals on each
        // platform, which std::shuffle does not promise.
        seed = seed * 1103515245u + 12345u;
        // The lowest bits of such a generator repeat after a few steps, so they are shifted away
        // before the remainder is taken.
        std::swap(birds[i], birds[(seed >> 8) % (i + 1)]);
    }
    LevelData level(static_cast<std::size_t>(colours + empty));
    // Fills the branches in order, four birds each, and leaves the last ones empty: two colours
    // and one empty give eight birds on branches 0 and 1, with branch 2 free.
    for (std::size_t i = 0; i < birds.size(); ++i) level[i / 4].push_back(birds[i]);
    return level;
}

TEST(LevelSolverOracle, ShortestAgreesWithBruteForceOnRandomDeals) {
    struct Shape {
        int colours, empty;
    };
    for (SolveRule rule : {SolveRule::Classic, SolveRule::Challenge})
        for (Shape shape : {Shape{2, 1}, Shape{3, 1}, Shape{3, 2}, Shape{4, 1}, Shape{4, 2}})
            for (unsigned seed = 1; seed <= 6; ++seed) {
                // Shapes with the same number of colours get the same bird order for a seed and
                // differ only in their empty branches.
                LevelData level = Deal(shape.colours, shape.empty, seed * 7919u + static_cast<unsigned>(shape.colours));
                SCOPED_TRACE(::testing::Message() << "rule " << static_cast<int>(rule) << " colours " << shape.colours
                                                  << " empty " << shape.empty << " seed " << seed);
                SolveResult r = LevelSolver(rule).Shortest(level);
                auto oracle = OracleShortest(level, rule);
                // After giving up, solved() would be false without proving anything, so the
                // comparison with the oracle would mean nothing.
                ASSERT_NE(r.status, Status::GaveUp);
                EXPECT_EQ(r.solved(), oracle.has_value());
                if (!oracle) continue;
                EXPECT_EQ(static_cast<int>(r.moves.size()), *oracle);
                ExpectReplaysToWin(level, rule, r);
                // The fast searches find some solution exactly when one exists.
                SolveResult any = LevelSolver(rule).Any(level);
                ASSERT_TRUE(any.solved());
                // Any may take a longer way, but can never beat the minimum.
                EXPECT_GE(any.moves.size(), r.moves.size());
                ExpectReplaysToWin(level, rule, any);
            }
}

TEST(LevelSolverOracle, SolveFallsBackToAShortSolutionPastItsBudget) {
    LevelData level = Deal(6, 2, 42);
    SolveResult exact = LevelSolver(SolveRule::Classic).Shortest(level);
    ASSERT_TRUE(exact.solved());
    SolveResult budget = LevelSolver(SolveRule::Classic).Solve(level, 50);
    ASSERT_TRUE(budget.solved());
    EXPECT_FALSE(budget.minimal);
    EXPECT_GE(budget.moves.size(), exact.moves.size());
    ExpectReplaysToWin(level, SolveRule::Classic, budget);
    // The exact search alone fails with the same 50 states, which shows that the answer above came
    // from the fallback.
    EXPECT_EQ(LevelSolver(SolveRule::Classic).Shortest(level, 50).status, Status::GaveUp);
}

// A search made in slices, however small, ends as the whole search does: the same answer, the
// same moves and the same counts, whether it solves, proves a dead end, gives up or needs none.
TEST(SolverSearchInSlices, EndsAsTheWholeSearchDoes) {
    using Kind = SolverSearch::Kind;
    struct Case {
        const char* name;
        LevelData level;
        SolveRule rule;
        Kind kind;
        std::size_t maxStates;
        // A negative value means no limit on the number of moves.
        int maxDepth;
        Status expected;
    };
    const LevelData deal = Deal(6, 2, 42);
    // Worked out here so that two cases can sit on either side of the limit: with exactly this
    // many moves the deal is solved, with one fewer it must be reported as Unsolvable.
    const int shortest = static_cast<int>(LevelSolver(SolveRule::Classic).Shortest(deal).moves.size());
    // Six colours and one empty branch: every line of play runs out of moves (80 states).
    const LevelData deadEnd = Deal(6, 1, 29);
    const Case cases[] = {
        {"ShortestSolves", deal, SolveRule::Classic, Kind::Shortest, 4'000'000, -1, Status::Solved},
        {"AnySolves", deal, SolveRule::Challenge, Kind::Any, 4'000'000, -1, Status::Solved},
        {"ShortestGivesUp", deal, SolveRule::Classic, Kind::Shortest, 50, -1, Status::GaveUp},
        {"AnyGivesUp", Deal(8, 2, 2), SolveRule::Classic, Kind::Any, 40, -1, Status::GaveUp},
        {"ShortestWithinItsLength", deal, SolveRule::Classic, Kind::Shortest, 4'000'000, shortest, Status::Solved},
        {"ShortestOneMoveShort", deal, SolveRule::Classic, Kind::Shortest, 4'000'000, shortest - 1, Status::Unsolvable},
        {"AnyProvesADeadEnd", deadEnd, SolveRule::Classic, Kind::Any, 1000, -1, Status::Unsolvable},
        {"ShortestProvesADeadEnd", deadEnd, SolveRule::Challenge, Kind::Shortest, 1000, -1, Status::Unsolvable},
        {"WonAsBuilt", kBuiltFull, SolveRule::Classic, Kind::Shortest, 1000, -1, Status::Solved},
        {"BadLevel", LevelData(13), SolveRule::Classic, Kind::Any, 1000, -1, Status::BadLevel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LevelSolver solver(c.rule);
        SolverSearch whole(solver, c.level, c.kind, c.maxStates, c.maxDepth);
        // The largest possible step count lets the search finish in a single call, which makes it
        // the reference for the sliced runs.
        ASSERT_TRUE(whole.Step(UINT64_MAX));
        const SolveResult& w = whole.result();
        EXPECT_EQ(w.status, c.expected);
        // The one-call searches are this search.
        if (c.kind == Kind::Any) EXPECT_EQ(solver.Any(c.level, c.maxStates).moves, w.moves);
        else if (c.maxDepth < 0) EXPECT_EQ(solver.Shortest(c.level, c.maxStates).moves, w.moves);
        else EXPECT_EQ(solver.SolvableWithin(c.level, c.maxDepth, c.maxStates), c.expected == Status::Solved);
        if (w.solved()) ExpectReplaysToWin(c.level, c.rule, w);
        for (std::uint64_t slice : {1u, 7u, 1000u}) {
            SCOPED_TRACE(::testing::Message() << "slice " << slice);
            SolverSearch sliced(solver, c.level, c.kind, c.maxStates, c.maxDepth);
            // Starts at 1 because the loop does not count the last call, the one that returns
            // true: two unfinished calls and a finishing one give 3. With slices of 7, a search
            // that expands 80 states therefore needs at least 12 polls.
            std::uint64_t polls = 1;
            while (!sliced.Step(slice)) ++polls;
            const SolveResult& r = sliced.result();
            EXPECT_EQ(r.status, w.status);
            EXPECT_EQ(r.moves, w.moves);
            EXPECT_EQ(r.minimal, w.minimal);
            EXPECT_EQ(r.explored, w.explored);
            EXPECT_EQ(r.generated, w.generated);
            EXPECT_EQ(r.error, w.error);
            // No slice went further than it was told: every state it expanded took a step.
            EXPECT_GE(polls * slice, r.explored);
            EXPECT_TRUE(sliced.done());
            // Stepping again after the end must return true and leave the count of explored states
            // as it was.
            EXPECT_TRUE(sliced.Step(slice)) << "a finished search stays finished";
            EXPECT_EQ(sliced.result().explored, w.explored);
        }
    }
}

}  // namespace

namespace {

// Found by the level tool: every shortest solution of this board moves only part of a run.
TEST(WholeRunsOnly, SolverTellsALevelThatNeedsAPartialMove) {
    const Puzzle::LevelData level{{0, 0, 1, 2}, {2, 1, 1}, {0, 2}, {2, 0, 1}};
    // The second argument, false, forbids splitting a run; left out, a run may move in part when
    // the target has too little room.
    Puzzle::LevelSolver full(Puzzle::SolveRule::Classic), whole(Puzzle::SolveRule::Classic, false);
    Puzzle::SolveResult r = full.Shortest(level);
    ASSERT_TRUE(r.solved());
    int moves = static_cast<int>(r.moves.size());
    EXPECT_EQ(full.SolvableWithin(level, moves), true);
    // One move fewer must fail, so the limit is inclusive and moves is the true minimum.
    EXPECT_EQ(full.SolvableWithin(level, moves - 1), false);
    // Says only that whole runs cannot win in the same number of moves; a longer win is not ruled
    // out.
    EXPECT_EQ(whole.SolvableWithin(level, moves), false);
    // Whole runs only still win a level that never needs a part of one.
    EXPECT_EQ(whole.SolvableWithin({{0, 0, 1, 1}, {1, 1, 0, 0}, {}}, 3), true);
}

}  // namespace
