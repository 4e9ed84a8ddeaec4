// The two shipped level series pass the same check as `roost-levels validate`, and the check
// itself names what is wrong with a broken series.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/Resources.h"
#include "levels/LevelRules.h"
#include "levels/LevelSeriesCheck.h"

namespace {

using namespace Puzzle;

// Reads one shipped series from the assets folder. A read error is recorded with EXPECT_TRUE,
// since ASSERT macros cannot be used in a function that returns a value. The test then goes on
// with an empty list, so callers must not assume there is a first row.
std::vector<LevelRow> Packaged(const std::string& name) {
    std::ifstream in(std::string(ROOST_ASSETS_DIR) + "/levels/" + name + ".json", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string error;
    auto rows = ReadSeriesText(ss.str(), &error);
    EXPECT_TRUE(rows.has_value()) << name << ": " << error;
    return rows.value_or(std::vector<LevelRow>{});
}

// Sets the resource root on each call, so no test relies on another having run first.
std::set<int> Colours() {
    engine::Resources::SetRoot(ROOST_ASSETS_DIR);
    return LevelRules::BirdColourIds();
}

// The minimum size matters because a series with no rows has no level that could fail. Each
// problem becomes its own failure, so one run lists every bad level.
void ExpectSound(const std::string& name, SolveRule rule, std::size_t atLeast) {
    auto rows = Packaged(name);
    EXPECT_GE(rows.size(), atLeast);
    SeriesCheck check = CheckSeries(rows, rule, Colours(), 2);
    for (const auto& p : check.problems) ADD_FAILURE() << name << " level " << p.level << " (row " << p.row << "): " << p.message;
}

TEST(PackagedSeries, ClassicLevelsAreSoundUnderTheClassicRule) { ExpectSound("ClassicLevelQGD", SolveRule::Classic, 300); }

TEST(PackagedSeries, ChallengeLevelsAreSoundUnderTheChallengeRule) {
    ExpectSound("ChallengeLevelQGD", SolveRule::Challenge, 100);
}

TEST(PackagedSeries, TheFirstClassicLevelIsAShortOne) {
    auto rows = Packaged("ClassicLevelQGD");
    // Stops here on an empty list, because front() below needs a row.
    ASSERT_FALSE(rows.empty());
    SolveResult r = LevelSolver(SolveRule::Classic).Shortest(rows.front().Data());
    ASSERT_TRUE(r.solved());
    EXPECT_GE(r.moves.size(), 3u);
    EXPECT_LE(r.moves.size(), 5u);
}

TEST(SeriesCheck, NamesEveryFailingLevel) {
    std::string error;
    // Each row from the second on breaks one rule. Row 5 has four birds of colour 12, so its count
    // is right and only the colour id is wrong. Row 6 fills both its branches and has no third to
    // move to.
    auto rows = ReadSeriesText(R"({"Level":[
        {"Lv":"1","B1":"0,0,1,1","B2":"1,1,0,0","B3":"x"},
        {"Lv":"1","B1":"0,0,0,0"},
        {"Lv":"7","B1":"2,2,2","B2":"2"},
        {"Lv":"4","B1":"3,3,3","B2":"3,5"},
        {"Lv":"5","B1":"12,12,12,12"},
        {"Lv":"6","B1":"0,1,0,1","B2":"1,0,1,0"}
    ]})", &error);
    ASSERT_TRUE(rows.has_value()) << error;
    SeriesCheck check = CheckSeries(*rows, SolveRule::Classic, Colours());
    std::vector<std::string> got;
    // Problems are keyed by row, as level numbers may repeat: here rows 1 and 2 are both level 1.
    for (const auto& p : check.problems) got.push_back(std::to_string(p.row) + ": " + p.message);
    auto has = [&](const std::string& text) { return std::find(got.begin(), got.end(), text) != got.end(); };
    EXPECT_TRUE(has("2: level number 1 also on row 1"));
    EXPECT_TRUE(has("3: level number 7 outside 1..6"));
    EXPECT_TRUE(has("4: colour 5 occurs 1 times (must be exactly 4)"));
    EXPECT_TRUE(has("5: branch 1 has colour id 12, which has no bird"));
    EXPECT_TRUE(has("6: not solvable under the classic rule"));
    // The exact count shows that row 1 passes and that no row is reported twice: row 4, with its
    // lone bird of colour 5, is not also called unsolvable.
    EXPECT_EQ(got.size(), 5u);
    EXPECT_FALSE(check.ok());
}

}  // namespace
