// What the series plan promises of the packaged classic series: no level repeats another
// (branches reordered, colours renamed), none of the first 30 is one bird swap from another
// early level, and the file names its rule.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "Canonical.h"
#include "SeriesFile.h"

namespace {

using namespace roost_levels;

SeriesFile Packaged(const std::string& name) { return LoadSeriesFile(std::string(ROOST_ASSETS_DIR) + "/levels/" + name + ".json"); }

TEST(PackagedSeriesPlan, NoLevelRepeatsAnotherAndNoEarlyLevelIsOneSwapFromAnother) {
    std::map<Form, std::string> seen;
    std::map<Form, std::string> early;
    for (const char* name : {"ClassicLevelQGD"}) {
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
    for (const char* name : {"ClassicLevelQGD"}) {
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

TEST(PackagedSeriesPlan, TheClassicFileNamesItsRule) { EXPECT_EQ(Packaged("ClassicLevelQGD").rule, Puzzle::SolveRule::Classic); }

}  // namespace
