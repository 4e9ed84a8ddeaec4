// The BestMoves record: the fewest moves per won level and series, kept when a win beats it
// and stored under its own key at once.
#include <gtest/gtest.h>

#include "DataFixture.h"
#include "data/BestMoves.h"
#include "engine/storage/Preferences.h"

namespace {

// Record() returns true only when the stored number changes. After 14, both 15 and another 14 are
// turned down, and 12 replaces it. The two series do not touch each other, even at the same level
// index.
TEST(BestMovesRecord, KeepsTheFewestMovesPerSeriesAndLevel) {
    BestMoves best;
    EXPECT_TRUE(best.Record(EMode::Classic, 0, 14));
    EXPECT_FALSE(best.Record(EMode::Classic, 0, 15));
    EXPECT_FALSE(best.Record(EMode::Classic, 0, 14));
    EXPECT_TRUE(best.Record(EMode::Classic, 0, 12));
    EXPECT_TRUE(best.Record(EMode::Challenge, 0, 30));
    EXPECT_TRUE(best.Record(EMode::Classic, 10, 20));
    EXPECT_EQ(best.Of(EMode::Classic, 0), 12);
    EXPECT_EQ(best.Of(EMode::Challenge, 0), 30);
    // A level without a win gives an empty optional, not a zero that could be taken for a best
    // result.
    EXPECT_FALSE(best.Of(EMode::Challenge, 10).has_value());
    // Indexes in numeric order, both series always present.
    EXPECT_EQ(best.ToJsonText(), R"({"classic":{"0":12,"10":20},"challenge":{"0":30}})");
    auto again = BestMoves::Parse(best.ToJsonText());
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->ToJsonText(), best.ToJsonText());
}

// One text and what Parse() must make of it. For an unreadable text kept and problems are not
// looked at.
struct ParseCase {
    const char* name;
    const char* text;
    bool readable;
    const char* kept;  // what is read, written back
    std::size_t problems;
};

class BestMovesText : public ::testing::TestWithParam<ParseCase> {};

TEST_P(BestMovesText, ReadsWhatItCanAndNamesTheRest) {
    const auto& c = GetParam();
    std::vector<std::string> problems;
    auto record = BestMoves::Parse(c.text, &problems);
    ASSERT_EQ(record.has_value(), c.readable);
    // Unreadable texts are done here, as there is no record to write back.
    if (!record) return;
    EXPECT_EQ(record->ToJsonText(), c.kept);
    EXPECT_EQ(problems.size(), c.problems);
}

// In the last case only level 3 survives. The five problems are the key x, the negative index, the
// text value, the negative count, and the challenge series, which counts once as a whole because
// it is no object.
INSTANTIATE_TEST_SUITE_P(
    Texts, BestMovesText,
    ::testing::Values(ParseCase{"Empty", "{}", true, R"({"classic":{},"challenge":{}})", 0},
                      ParseCase{"NotAnObject", "[1,2]", false, "", 0},
                      ParseCase{"NotJson", "{\"classic\":", false, "", 0},
                      ParseCase{"BadEntriesSkipped", R"({"classic":{"3":9,"x":4,"-1":5,"4":"many","5":-2},"challenge":7})",
                                true, R"({"classic":{"3":9},"challenge":{}})", 5}),
    [](const auto& info) { return std::string(info.param.name); });

class BestMovesStore : public roost_test::DataFixture {};

TEST_F(BestMovesStore, AnImprovedWinIsStoredAtOnceUnderItsOwnKey) {
    auto& data = DataManager::Instance();
    EXPECT_FALSE(engine::Preferences::Get("BestMoves").has_value()) << "nothing is stored before a win";
    data.RecordBestMoves(EMode::Classic, 2, 14);
    EXPECT_EQ(engine::Preferences::Get("BestMoves"), R"({"classic":{"2":14},"challenge":{}})");
    data.RecordBestMoves(EMode::Classic, 2, 16);
    // 16 is worse than 14, so the stored text must stay as it was.
    EXPECT_EQ(engine::Preferences::Get("BestMoves"), R"({"classic":{"2":14},"challenge":{}})");
    // Drops the manager held in memory, so the next Instance() has to read the stored text. The
    // reference data must not be used after this.
    DataManager::Reset();
    EXPECT_EQ(DataManager::Instance().BestMoves.Of(EMode::Classic, 2), 14) << "read back by the next run";
}

}  // namespace
