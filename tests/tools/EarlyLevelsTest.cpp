// The levels before the undo aid exists cannot be lost: every board a player can reach from
// their start can still be won. And level 2's tutorial shows the move its board was made for.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "Reachable.h"
#include "SeriesFile.h"
#include "engine/core/Json.h"
#include "levels/MoveRules.h"

namespace {

using namespace roost_levels;
using Puzzle::LevelData;
using Puzzle::MoveRules;
using Puzzle::SolveRule;

engine::Json Asset(const std::string& name) {
    std::ifstream in(std::string(ROOST_ASSETS_DIR) + "/" + name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return engine::Json::parse(ss.str());
}

std::string Text(const LevelData& level) {
    std::string out;
    for (const auto& b : level) {
        out += out.empty() ? "" : " ";
        if (b.empty()) out += "x";
        for (std::size_t k = 0; k < b.size(); ++k) out += (k ? "," : "") + std::to_string(b[k]);
    }
    return out;
}

TEST(Reachable, FindsTheBoardsThatCanNoLongerBeWon) {
    // A tight board (no empty branch): of its 24 boards (counted by hand), 9 are lost.
    LevelData tight = {{7, 6, 6}, {7, 7, 6}, {1, 1, 7}, {1, 1, 6}};
    auto reach = Reach(tight, SolveRule::Classic, 1000);
    ASSERT_TRUE(reach.has_value());
    EXPECT_EQ(reach->boards.size(), 24u);
    EXPECT_EQ(LostBoards(*reach).size(), 9u);
    // Its two partial moves leave a board that can be won, with two moves: the 7 onto the 1,1,7
    // wins on, the 7 of the 1,1,7 onto the lone 7 leaves the 1s no way out.
    ASSERT_TRUE(MoveRules::Apply(tight, 0, 3, SolveRule::Classic));
    ASSERT_TRUE(MoveRules::Apply(tight, 0, 1, SolveRule::Classic));
    auto after = Reach(tight, SolveRule::Classic, 1000);
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(after->next[0].size(), 2u);
    const auto lostAfter = LostBoards(*after);
    EXPECT_TRUE(std::find(lostAfter.begin(), lostAfter.end(), 0u) == lostAfter.end()) << "the board itself can be won";
    LevelData trap = tight;
    ASSERT_TRUE(MoveRules::Apply(trap, 2, 0, SolveRule::Classic));
    auto trapped = Reach(trap, SolveRule::Classic, 1000);
    ASSERT_TRUE(trapped.has_value());
    EXPECT_EQ(trapped->boards.size(), 1u) << "no move left";
    EXPECT_EQ(LostBoards(*trapped), std::vector<std::uint32_t>{0});

    // Two empty branches: nothing is lost; the lock changes the count of boards, not that.
    const LevelData roomy = {{2, 2, 2, 5}, {5, 8, 8, 8}, {8, 2, 5, 5}, {}, {}};
    for (SolveRule rule : {SolveRule::Classic, SolveRule::Challenge}) {
        auto r = Reach(roomy, rule, 100000);
        ASSERT_TRUE(r.has_value());
        EXPECT_TRUE(LostBoards(*r).empty());
    }
    // A level with more boards than the budget is not read.
    EXPECT_FALSE(Reach(roomy, SolveRule::Classic, 5).has_value());
}

TEST(EarlyLevels, NoLevelBeforeTheUndoAidCanBeLost) {
    const int undoLevel = Asset("GameConfig.json").at("LevelForUndoHelper").get<int>();
    ASSERT_GE(undoLevel, 2);
    SeriesFile file = LoadSeriesFile(std::string(ROOST_ASSETS_DIR) + "/levels/ClassicLevelQGD.json");
    ASSERT_GE(file.rows.size(), static_cast<std::size_t>(undoLevel));
    for (const auto& row : file.rows) {
        if (row.Lv >= undoLevel) continue;
        bool fits = false;
        auto [start, colourOf] = PackLevel(row.Data(), SolveRule::Classic, &fits);
        ASSERT_TRUE(fits);
        auto reach = Reach(row.Data(), SolveRule::Classic, 2'000'000);
        ASSERT_TRUE(reach.has_value()) << "level " << row.Lv << " is too large to read whole";
        const auto lost = LostBoards(*reach);
        EXPECT_TRUE(lost.empty()) << "level " << row.Lv << " can be lost, e.g. at " << Text(BoardData(*reach, lost.front(), colourOf));
    }
}

TEST(EarlyLevels, TheSecondLevelsTutorialShowsAPartialMoveAndWhereTheRestGoes) {
    SeriesFile file = LoadSeriesFile(std::string(ROOST_ASSETS_DIR) + "/levels/ClassicLevelQGD.json");
    ASSERT_GE(file.rows.size(), 2u);
    LevelData level = file.rows[1].Data();
    std::vector<int> taps;
    const engine::Json tutorials = Asset("Tutorials.json");
    for (const auto& t : tutorials.at("tutorials"))
        if (t.value("name", "") == "TutorialLevel2")
            for (const auto& task : t.at("tasks"))
                if (task.at("kind") == "TutorialClickOnBranch") taps.push_back(task.at("branch").get<int>());
    ASSERT_EQ(taps.size(), 4u) << "two moves: a partial one, then the rest";
    auto stack = [&](int b) { return MoveRules::Of(level.at(static_cast<std::size_t>(b))); };
    const MoveRules::Stack run = stack(taps[0]);
    const int first = MoveRules::BirdsToFly(run, stack(taps[1]), SolveRule::Classic);
    EXPECT_GT(first, 0);
    EXPECT_LT(first, run.run) << "only some of the run fit";
    ASSERT_TRUE(MoveRules::Apply(level, taps[0], taps[1], SolveRule::Classic));
    EXPECT_EQ(taps[2], taps[0]) << "the rest flies from the same branch";
    EXPECT_EQ(MoveRules::BirdsToFly(stack(taps[2]), stack(taps[3]), SolveRule::Classic), run.run - first)
        << "all the rest fits onto a branch of its colour";
    EXPECT_FALSE(level.at(static_cast<std::size_t>(taps[3])).empty());
}

}  // namespace
