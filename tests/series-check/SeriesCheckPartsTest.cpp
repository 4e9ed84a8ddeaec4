// The checker's own parts: reading a series file strictly, the move rules and the exact
// solver, the canonical form, the seeded playouts and their exact odds, and the rhythm's
// stretches and walls.
#include <gtest/gtest.h>

#include "Canonical.hpp"
#include "Check.hpp"
#include "SeriesFile.hpp"
#include "Solver.hpp"

#include <algorithm>
#include <numeric>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace seriescheck;

namespace {

// "0,0,1,1 1,1,0,0 x": branches bottom bird first, "x" an empty branch.
Branches BranchesOf(const std::string& text) {
    Branches out;
    std::istringstream words(text);
    for (std::string word; words >> word;) {
        auto& branch = out.emplace_back();
        if (word == "x") continue;
        std::istringstream pieces(word);
        for (std::string piece; std::getline(pieces, piece, ',');) branch.push_back(std::stoi(piece));
    }
    return out;
}

Board BoardFrom(const std::string& text) {
    Level level;
    level.branches = BranchesOf(text);
    return BoardOf(level);
}

std::string Row(const std::string& cells) { return R"({"Level":[{"Lv":"1",)" + cells + "}]}"; }

TEST(SeriesFile, EachSlipInALevelIsNamed) {
    struct Case {
        std::string text, problem;
    } cases[] = {
        {Row(R"("B1":"0,0,0,0","B13":"x")"), "unknown column B13"},
        {Row(R"("B1":"0,0,a,0","B2":"0")"), "\"a\" is not a colour id"},
        {Row(R"("B1":"0,0,0,0","B2":"x ")"), "\"x \" is not a colour id"},
        {Row(R"("B1":"0,0,0","B2":"0,0")"), "colour 0 occurs 5 times"},
        {Row(R"("B1":"0,0,0,0,1,1,1,1")"), "holds 8 birds"},
        {Row(R"("B1":"0,0,1")"), "colour 1 occurs 1 times"},
        {Row(R"("B1":"0,0,0,0","B2":"1,1,,1")"), "\"\" is not a colour id"},
        {R"({"Level":[{"Lv":"one","B1":"0,0,0,0"}]})", "Lv reads \"one\""},
        {R"({"Level":[{"B1":"0,0,0,0"}]})", "no Lv column"},
        {Row(R"("B1":"x")"), "no birds"},
    };
    for (const auto& c : cases) {
        const Series series = ParseSeries(c.text, "f.json", Rule::Classic);
        ASSERT_EQ(series.levels.size(), 1u) << c.text;
        std::string all;
        for (const auto& p : series.levels[0].problems) all += p + "; ";
        EXPECT_NE(all.find(c.problem), std::string::npos) << c.text << " gave: " << all;
    }
    // Thirteen branches cannot be written (B1..B12), so the size rule is reached through twelve.
    const Series fine = ParseSeries(Row(R"("B1":"0,1,0,1","B2":"1,0,1,0","B3":"","B4":"x")"), "f.json", Rule::Classic);
    EXPECT_TRUE(fine.levels[0].problems.empty());
    EXPECT_EQ(fine.levels[0].branches.size(), 3u);  // an empty cell gives no branch, "x" an empty one
}

TEST(SeriesFile, FileFaults) {
    EXPECT_THROW(ParseSeries("{\"Level\":[\n  {\"Lv\": 1,,}]}", "f.json", Rule::Classic), ReadError);
    try {
        ParseSeries("{\"Level\":[\n  {\"Lv\": 1,,}]}", "f.json", Rule::Classic);
    } catch (const ReadError& error) {
        EXPECT_NE(std::string(error.what()).find("f.json:2:"), std::string::npos) << error.what();
    }
    EXPECT_THROW(ParseSeries(R"({"Levels":[]})", "f.json", Rule::Classic), ReadError);
    EXPECT_THROW(ReadSeries("/nonexistent/series.json", Rule::Classic), ReadError);

    const Series empty = ParseSeries(R"({"Level":[]})", "f.json", Rule::Classic);
    ASSERT_EQ(empty.problems.size(), 1u);
    EXPECT_EQ(empty.problems[0], "no levels");

    const Series order = ParseSeries(
        R"({"Level":[{"Lv":"2","B1":"0,0,0,0"},{"Lv":"1","B1":"1,1,1,1"}]})", "f.json", Rule::Classic);
    ASSERT_FALSE(order.problems.empty());
    EXPECT_NE(order.problems[0].find("numbered 2"), std::string::npos);

    const Series named = ParseSeries(R"({"Series":[{"Rule":"challenge"}],"Level":[{"Lv":"1","B1":"0,0,0,0"}]})",
                                     "f.json", Rule::Classic);
    ASSERT_TRUE(named.declaredRule.has_value());
    EXPECT_EQ(*named.declaredRule, Rule::Challenge);
}

TEST(Moves, AsManyBirdsFlyAsFitAndTheLockHoldsSolvedBranches) {
    // A run of three 2s onto a branch holding two birds with 2 on top: two fly, one stays.
    const Board board = BoardFrom("1,2,2,2 1,2 x");
    Move toTwo{};
    for (const Move& m : LegalMoves(board, Rule::Classic))
        if (m.from == 0 && m.to == 1) toTwo = m;
    EXPECT_EQ(toTwo.birds, 2);
    EXPECT_TRUE(toTwo.partial);
    const Board after = Play(board, toTwo, Rule::Classic);
    EXPECT_EQ(after.branch[0], BoardFrom("1,2 1,2,2,2 x").branch[0]);
    EXPECT_EQ(after.branch[1], BoardFrom("1,2 1,2,2,2 x").branch[1]);

    // Filling a branch with one colour: classic sends it away, the lock keeps it and never lets it go.
    const Board fill = BoardFrom("0,0,0 1,1,1,0 1 x");
    const Move last{1, 0, 1, false};
    EXPECT_EQ(Play(fill, last, Rule::Classic).branch[0], 0);
    const Board locked = Play(fill, last, Rule::Challenge);
    EXPECT_TRUE(SolvedBranch(locked.branch[0]));
    for (const Move& m : LegalMoves(locked, Rule::Challenge)) EXPECT_NE(m.from, 0);
    bool fromSolvedUnderClassicRule = false;
    for (const Move& m : LegalMoves(locked, Rule::Classic)) fromSolvedUnderClassicRule |= m.from == 0;
    EXPECT_TRUE(fromSolvedUnderClassicRule);
}

TEST(Solver, ShortestLengthsUnderBothRules) {
    struct Case {
        const char* board;
        Rule rule;
        Search::Outcome outcome;
        int moves;
        bool partialNeeded;
    } cases[] = {
        {"0,0,1,1 1,1,0,0 x", Rule::Classic, Search::Outcome::Solved, 3, false},
        {"0,0,1,1 1,1,0,0 x", Rule::Challenge, Search::Outcome::Solved, 3, false},
        // Only a move of part of a run opens this board: without one it cannot be won at all.
        {"7,6,6 7,7,6 1,1,7 1,1,6", Rule::Classic, Search::Outcome::Solved, 7, true},
        // The lock costs a move here: a solved branch cannot be emptied and reused.
        {"1,1,3 0,0,3,2 0,3,3 2,2,0 1,1,2", Rule::Classic, Search::Outcome::Solved, 8, false},
        {"1,1,3 0,0,3,2 0,3,3 2,2,0 1,1,2", Rule::Challenge, Search::Outcome::Solved, 9, true},
        {"0,1,0,1 1,0,1,0", Rule::Classic, Search::Outcome::Unsolvable, -1, false},
        // A branch that starts solved flies away under the classic rule and is won at once.
        {"0,0,0,0", Rule::Classic, Search::Outcome::Solved, 0, false},
        {"0,0,0,0 1,1,1,1 x", Rule::Challenge, Search::Outcome::Solved, 0, false},
    };
    for (const auto& c : cases) {
        const Search search = ShortestSolution(BoardFrom(c.board), c.rule, 1000000, true);
        EXPECT_EQ(search.outcome, c.outcome) << c.board << " " << RuleName(c.rule);
        EXPECT_EQ(search.moves, c.moves) << c.board << " " << RuleName(c.rule);
        EXPECT_EQ(search.partialNeeded, c.partialNeeded) << c.board << " " << RuleName(c.rule);
    }
    // The same length without the partial-move bookkeeping, and a budget too small to decide.
    EXPECT_EQ(ShortestSolution(BoardFrom("7,6,6 7,7,6 1,1,7 1,1,6"), Rule::Classic, 1000000, false).moves, 7);
    EXPECT_EQ(ShortestSolution(BoardFrom("7,6,6 7,7,6 1,1,7 1,1,6"), Rule::Classic, 3, true).outcome,
              Search::Outcome::Undecided);
}

TEST(Canonical, SameBoardUnderOtherBranchOrderAndColourNames) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"0,1,0,2 2,1,1,0 1,2,2,0 x x", "x 3,7,7,5 5,3,5,7 x 7,3,3,5", true},
        {"0,1,0,2 2,1,1,0 1,2,2,0 x x", "2,1,0,2 0,1,1,0 1,2,2,0 x x", false},  // one swap
        {"0,0,1,1 1,1,0,0 x", "0,0,1,1 1,1,0,0 x x", false},                    // one more empty branch
        {"0,0,1,1 1,1,0,0 x", "0,1,1,0 1,0,0,1 x", false},                      // same birds per branch, other order
        // Boards whose colours all look alike from every single bird: only the whole pattern tells.
        {"0,1 1,2 2,3 3,0 0,1 1,2 2,3 3,0", "1,2 2,3 3,0 0,1 1,2 2,3 3,0 0,1", true},
        {"0,1 1,2 2,3 3,0 0,1 1,2 2,3 3,0", "0,1 1,0 2,3 3,2 0,1 1,0 2,3 3,2", false},
        {"0,1,2 1,2,0 2,0,1 0,1,2 1,2,0 2,0,1 x", "2,1,0 0,2,1 1,0,2 2,1,0 0,2,1 1,0,2 x", true},
        {"0,1,2 1,2,0 2,0,1 0,1,2 1,2,0 2,0,1 x", "0,2,1 1,0,2 2,1,0 0,2,1 2,1,0 1,0,2 x", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CanonicalForm(BranchesOf(c.a)) == CanonicalForm(BranchesOf(c.b)), c.same) << c.a << " / " << c.b;
}

TEST(Canonical, AnyRenamingAndOrderGiveTheSameForm) {
    // Boards whose colours refinement cannot tell apart, and an ordinary one: whichever colour
    // the search takes first, the form must not depend on the names or the order given.
    const char* boards[] = {
        "0,1 1,2 2,3 3,0 0,1 1,2 2,3 3,0",
        "0,1 1,0 2,3 3,2 0,1 1,0 2,3 3,2",
        "0,1,2,3 1,2,3,0 2,3,0,1 3,0,1,2 x",
        // Every colour stands once first, once second: alike to refinement, yet a colour of the
        // long cycle is not one of the short ones.
        "0,1 1,2 2,3 3,4 4,5 5,0 6,7 7,8 8,6 9,10 10,11 11,9",
        "0,1,2 1,2,0 2,0,1 3,4,5 4,5,3 5,3,4 0,3 1,4 2,5 x",
        "2,5 3,1,5,0 7,0,1,3 2,4,3 3,7,4,9 4,2,5,1 9,1,4 7,9,9,2 0,7,5,0",
    };
    std::mt19937 random(16);
    for (const char* text : boards) {
        const Branches board = BranchesOf(text);
        const std::string form = CanonicalForm(board);
        for (int trial = 0; trial < 40; ++trial) {
            std::vector<int> names(16);
            std::iota(names.begin(), names.end(), 20);
            std::shuffle(names.begin(), names.end(), random);
            Branches other = board;
            for (auto& branch : other)
                for (int& bird : branch) bird = names[bird];
            std::shuffle(other.begin(), other.end(), random);
            ASSERT_EQ(CanonicalForm(other), form) << text << " trial " << trial;
        }
    }
}

TEST(Canonical, OneSwapNeighboursSwapBirdsOfDifferentColoursOnly) {
    const auto near = OneSwapAway(BranchesOf("0,0,1 1 x"));
    // Birds 0,0 against the two 1s: four swaps.
    EXPECT_EQ(near.size(), 4u);
    for (const auto& board : near) EXPECT_NE(board, BranchesOf("0,0,1 1 x"));
}

TEST(Playouts, DeadEndsWinsAndTheSeed) {
    // No move at all: every playout is a dead end.
    const Playouts stuck = RandomPlayouts(BoardFrom("0,1,0,1 1,0,1,0"), Rule::Classic, 50, 7, 300);
    EXPECT_EQ(stuck.deadEnds, 50);
    // Every move that changes this board wins it (the run of three onto the one, or the other way).
    const Playouts won = RandomPlayouts(BoardFrom("0,0,0 0 x"), Rule::Classic, 50, 7, 300);
    EXPECT_EQ(won.wins, 50);
    EXPECT_EQ(won.deadEnds, 0);
    // A board with real chances either way: the same seed plays the same games.
    const Board board = BoardFrom("1,1,3 0,0,3,2 0,3,3 2,2,0 1,1,2");
    const Playouts a = RandomPlayouts(board, Rule::Challenge, 200, 11, 300);
    const Playouts b = RandomPlayouts(board, Rule::Challenge, 200, 11, 300);
    EXPECT_EQ(a.deadEnds, b.deadEnds);
    EXPECT_EQ(a.wins, b.wins);
    EXPECT_GT(a.deadEnds, 0);
    EXPECT_GT(a.wins, 0);
}

// Worked by hand. 4,5,5,5 | 4,5 | 4,4: the only legal move flies two of the three 5s onto the
// 4,5, which trades the two branches' contents: no move, so a dead end at once (not a cycle run
// to the move cap). 5,5,4,4 | 5,4 | 5,4: two distinct boards follow; 5,5 | 5,4,4,4 | 5,4 is such
// a swap-only dead end, and 5,5,4,4 | 5 | 5,4,4 moves one 4 back and forth for ever. Half dead,
// none won, half undecided.
TEST(Playouts, ASwapIsNoMoveExactlyAndBySampling) {
    const struct {
        const char* board;
        double dead, won;
    } cases[] = {
        {"4,5,5,5 4,5 4,4", 1.0, 0.0},
        {"5,5,4,4 5,4 5,4", 0.5, 0.0},
        {"0,0,0 0 x", 0.0, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.board);
        const auto exact = ExactPlayouts(BoardFrom(c.board), Rule::Classic, 300, 100);
        ASSERT_TRUE(exact.has_value());
        EXPECT_TRUE(exact->exact);
        EXPECT_DOUBLE_EQ(exact->DeadShare(), c.dead);
        EXPECT_DOUBLE_EQ(exact->WinShare(), c.won);
        const Playouts sampled = RandomPlayouts(BoardFrom(c.board), Rule::Classic, 2000, 3, 300);
        EXPECT_NEAR(sampled.DeadShare(), c.dead, 0.04);
        EXPECT_NEAR(sampled.WinShare(), c.won, 0.04);
    }
    // More boards than allowed: no exact figure.
    EXPECT_FALSE(ExactPlayouts(BoardFrom("1,1,3 0,0,3,2 0,3,3 2,2,0 1,1,2 x"), Rule::Classic, 300, 10).has_value());
}

// Shortest lengths and dead-end shares of a made-up series, level by level.
struct Shape {
    std::vector<int> moves;
    std::vector<double> dead;
};

// Two stretches: a rise to a hard level at place 10 and one at place 9, each followed by a
// breather; the series then ends inside a third.
Shape Rhythm() {
    Shape s;
    for (int stretch = 0; stretch < 2; ++stretch) {
        const int length = stretch == 0 ? 10 : 9;
        for (int p = 0; p < length - 1; ++p) s.moves.push_back(10 + p / 3), s.dead.push_back(0.1 + 0.02 * p);
        s.moves.push_back(14), s.dead.push_back(0.45);
    }
    for (int p = 0; p < 4; ++p) s.moves.push_back(10), s.dead.push_back(0.1);
    return s;
}

TEST(Rhythm, StretchesEndAtTheirHardLevels) {
    const Shape s = Rhythm();
    auto stretches = FindStretches(s.moves, s.dead, 8, 12);
    ASSERT_EQ(stretches.size(), 3u);
    EXPECT_TRUE(stretches[0].found);
    EXPECT_EQ(stretches[0].hard, 9u);
    EXPECT_TRUE(stretches[1].found);
    EXPECT_EQ(stretches[1].first, 10u);
    EXPECT_EQ(stretches[1].hard, 18u);
    EXPECT_FALSE(stretches[2].found) << "the series ends inside it";
    EXPECT_GT(RiseCorrelation(s.dead, stretches[0]), 0.99);

    // An ordinary level above the hard level: that hard level no longer qualifies, and none
    // at places 8 to 12 does.
    Shape wall = s;
    wall.dead[4] = 0.6;
    stretches = FindStretches(wall.moves, wall.dead, 8, 12);
    EXPECT_FALSE(stretches[0].found);
    EXPECT_EQ(stretches[0].hard, 4u) << "the highest share within reach stands in";
    // A hard level at place 7 is too early; one without a breather after it is none.
    Shape early = s;
    early.dead[6] = 0.5, early.moves[6] = 14;
    EXPECT_FALSE(FindStretches(early.moves, early.dead, 8, 12)[0].found);
    Shape noBreather = s;
    noBreather.moves[10] = 14;
    EXPECT_FALSE(FindStretches(noBreather.moves, noBreather.dead, 8, 12)[0].found);
    // A flat stretch does not rise.
    Shape flat = s;
    for (int i = 0; i < 9; ++i) flat.dead[static_cast<std::size_t>(i)] = 0.2;
    EXPECT_DOUBLE_EQ(RiseCorrelation(flat.dead, FindStretches(flat.moves, flat.dead, 8, 12)[0]), 0.0);
}

TEST(Rhythm, AWallIsAShareFarAboveItsNeighboursWithoutTheMovesForIt) {
    const Shape s = Rhythm();
    // The hard levels stand 0.45 against neighbours near 0.2 but with three or four moves more.
    EXPECT_TRUE(FindWalls(s.moves, s.dead, 0.3, 2).empty());
    Shape wall = s;
    wall.dead[4] = 0.6;  // neighbours' median about 0.15; 11 moves against their 11
    auto walls = FindWalls(wall.moves, wall.dead, 0.3, 2);
    ASSERT_EQ(walls.size(), 1u);
    EXPECT_EQ(walls[0].level, 4u);
    wall.moves[4] = 13;  // two moves more than theirs: hard, not a wall
    EXPECT_TRUE(FindWalls(wall.moves, wall.dead, 0.3, 2).empty());
}

}  // namespace
