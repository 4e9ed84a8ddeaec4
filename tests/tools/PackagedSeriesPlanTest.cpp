// What the series plan promises of the packaged series: no level repeats another of either
// series (branches reordered, colours renamed), none of the first 30 of a series is one bird
// swap from another early level, every challenge level plays differently under the lock (its
// shortest solution is longer than under the classic rule), and the files name their rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <map>
#include <set>

#include "Canonical.h"
#include "Plan.h"
#include "SeriesFile.h"
#include "levels/LevelSolver.h"

namespace {

using namespace roost_levels;

SeriesFile Packaged(const std::string& name) { return LoadSeriesFile(std::string(ROOST_ASSETS_DIR) + "/levels/" + name + ".json"); }

TEST(PackagedSeriesPlan, NoLevelRepeatsAnotherAndNoEarlyLevelIsOneSwapFromAnother) {
    std::map<Form, std::string> seen;
    std::map<Form, std::string> early;
    for (const char* name : {"ClassicLevelQGD", "ChallengeLevelQGD"}) {
        SeriesFile file = Packaged(name);
        EXPECT_TRUE(file.problems.empty()) << name;
        for (const auto& row : file.rows) {
            const std::string where = std::string(name) + " level " + std::to_string(row.Lv);
            Form f = CanonicalForm(row.Data());
            auto [it, added] = seen.emplace(f, where);
            EXPECT_TRUE(added) << where << " repeats " << it->second;
            if (row.Lv <= 30) early.emplace(f, where);
        }
    }
    for (const char* name : {"ClassicLevelQGD", "ChallengeLevelQGD"}) {
        for (const auto& row : Packaged(name).rows) {
            if (row.Lv > 30) continue;
            const std::string where = std::string(name) + " level " + std::to_string(row.Lv);
            for (const auto& f : OneSwapForms(row.Data())) {
                auto it = early.find(f);
                // A swap can give the level back in another dress; that is no neighbour.
                if (it != early.end() && it->second != where) ADD_FAILURE() << where << " is one swap from " << it->second;
            }
        }
    }
}

TEST(PackagedSeriesPlan, FilesNameTheirRules) {
    EXPECT_EQ(Packaged("ClassicLevelQGD").rule, Puzzle::SolveRule::Classic);
    EXPECT_EQ(Packaged("ChallengeLevelQGD").rule, Puzzle::SolveRule::Challenge);
}

// Two searches per level: the whole series only in the long runs (ROOST_LONG=1), else its first 30.
TEST(PackagedSeriesPlan, TheLockMattersOnEveryChallengeLevel) {
    SeriesFile file = Packaged("ChallengeLevelQGD");
    ASSERT_GE(file.rows.size(), 100u);
    const bool all = std::getenv("ROOST_LONG") != nullptr;
    for (const auto& row : file.rows) {
        if (!all && row.Lv > 30) continue;
        auto level = row.Data();
        auto locked = Puzzle::LevelSolver(Puzzle::SolveRule::Challenge).Shortest(level);
        ASSERT_TRUE(locked.solved()) << "level " << row.Lv;
        auto freer = Puzzle::LevelSolver(Puzzle::SolveRule::Classic).SolvableWithin(level, static_cast<int>(locked.moves.size()) - 1);
        EXPECT_EQ(freer, true) << "level " << row.Lv << ": the classic rule is no shorter";
    }
}

}  // namespace

// The plan's stretches: every colour count cut into whole stretches of 8 to 12 levels, so
// that a new colour comes in on a breather; from level 30 on their hard levels do not keep
// to multiples of ten.
TEST(PackagedSeriesPlan, StretchesCutEveryColourCountAndVaryTheirHardLevelsPlace) {
    std::ifstream in(std::string(ROOST_SOURCE_DIR) + "/tools/levels/series.json");
    std::stringstream text;
    text << in.rdbuf();
    for (const auto& plan : ReadPlan(engine::Json::parse(text.str()))) {
        SCOPED_TRACE(plan.name);
        ASSERT_GT(plan.stretchMin, 0);
        const std::vector<int> lengths = StretchLengths(plan);
        std::vector<int> ends;  // level numbers of the hard levels
        for (int l : lengths) ends.push_back((ends.empty() ? 0 : ends.back()) + l);
        ASSERT_FALSE(ends.empty());
        EXPECT_EQ(static_cast<std::size_t>(ends.back()), plan.Size());
        int level = 0;
        for (std::size_t k = 0; k < plan.stages.size(); ++k) {
            level += plan.stages[k].levels;
            const bool colourEnds = k + 1 == plan.stages.size() || plan.stages[k + 1].colours != plan.stages[k].colours;
            if (colourEnds) EXPECT_TRUE(std::count(ends.begin(), ends.end(), level)) << "a stretch ends with level " << level;
        }
        int late = 0, onTen = 0;
        for (std::size_t i = 0; i < lengths.size(); ++i)
            if (ends[i] - lengths[i] + 1 >= 30) ++late, onTen += ends[i] % 10 == 0;
        for (std::size_t i = 0; i < lengths.size(); ++i)
            if (ends[i] > 10) {
                EXPECT_GE(lengths[i], plan.stretchMin) << "stretch ending at " << ends[i];
                EXPECT_LE(lengths[i], plan.stretchMax) << "stretch ending at " << ends[i];
            }
        ASSERT_GT(late, 0);
        EXPECT_LT(static_cast<double>(onTen) / late, 0.7) << onTen << " of " << late;
    }
}
