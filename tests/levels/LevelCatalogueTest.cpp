// The level catalogue over a small packaged series of its own: lookups by level number, the
// remote replacement texts, and the remote texts that must never reach the board.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <fmt/format.h>

#include "data/GameConfig.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "levels/LevelRules.h"
#include "levels/LevelCatalogue.h"

namespace {

namespace fs = std::filesystem;
using namespace Puzzle;

// Gives the catalogue three classic levels and one challenge level from a temporary folder, then
// checks what it answers with and without a replacement text in the shared GameConfig. Each test
// sets the config text, makes its own catalogue, asks it for levels and reads the captured log to
// see which source was used. The resource root and the config outlive a test, so the fixture puts
// both back. The LevelRules tests at the end check the counting and building rules directly. The
// rows here are numbered 3, 1, 2 on purpose, so a lookup by position would fail.
constexpr const char* kPackagedClassic =
    R"({"Level":[{"Lv":"3","B1":"2,2,2,2"},{"Lv":"1","B1":"0,0,1,1","B2":"1,1,0,0","B3":"x"},{"Lv":"2","B1":"1,2","B2":"","B3":"x","B4":"2,1"}]})";
constexpr const char* kPackagedChallenge = R"({"Level":[{"Lv":"1","B1":"4,4,4,4"}]})";

// The fixture's name hides Puzzle::LevelCatalogue in spite of the using directive, so the tests
// must write the class under test with its namespace.
class LevelCatalogue : public ::testing::Test {
protected:
    void SetUp() override {
        Consts::GameConfig::Instance();  // the tuning asset comes from the real assets
        // One folder per process: ctest runs the cases of this suite side by side.
        root_ = fs::temp_directory_path() / fmt::format("roost-levels-{}", ::getpid());
        // Creates root_ as well, and accepts folders that already exist.
        fs::create_directories(root_ / "levels");
        fs::create_directories(root_ / "Birds");
        // The real bird list decides which colour ids a remote level may use, so the refusal of
        // colour 10 depends on this copy. Overwriting matters when a folder from an earlier
        // process with the same id is still there: copy_file would otherwise fail.
        fs::copy_file(fs::path(ROOST_ASSETS_DIR) / "Birds/catalogue.json", root_ / "Birds/catalogue.json",
                      fs::copy_options::overwrite_existing);
        Write("levels/ClassicLevelQGD.json", kPackagedClassic);
        Write("levels/ChallengeLevelQGD.json", kPackagedChallenge);
        engine::Resources::SetRoot(root_);
        // Quietens the console only; the tests still find Info lines in the capture.
        engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    }
    // The config is one object for the whole process, so a replacement text left in it would be
    // played by the next test. The root goes back to the real assets before the folder it pointed
    // to is deleted.
    void TearDown() override {
        auto& config = Consts::GameConfig::Instance();
        config.CustomClassicLevel.clear();
        config.CustomChallengeLevel.clear();
        engine::Resources::SetRoot(ROOST_ASSETS_DIR);
        fs::remove_all(root_);
    }
    // The temporary stream is closed at the end of the statement, so the text is on disk when this
    // returns. The parent folder must exist already, since ofstream does not create it.
    void Write(const std::string& path, const std::string& text) { std::ofstream(root_ / path) << text; }

    fs::path root_;
    engine::ScopedLogCapture log;
};

TEST_F(LevelCatalogue, FindsLevelsByNumberWhateverTheirOrder) {
    Puzzle::LevelCatalogue catalogue;
    EXPECT_EQ(catalogue.NumberClassicLevel(), 3);
    EXPECT_EQ(catalogue.NumberChallengeLevel(), 1);
    EXPECT_EQ(catalogue.GetClassicLevelData(2), (LevelData{{1, 2}, {}, {2, 1}}));
    EXPECT_EQ(catalogue.GetClassicLevelData(3), (LevelData{{2, 2, 2, 2}}));
    EXPECT_EQ(catalogue.GetChallengeLevelData(1), (LevelData{{4, 4, 4, 4}}));
    // Past the last level the two getters differ: this one returns no value, while the Get form
    // returns a level without branches.
    EXPECT_FALSE(catalogue.ClassicLevelData(4).has_value());
    EXPECT_TRUE(catalogue.GetClassicLevelData(4).empty());
    EXPECT_FALSE(log->Contains("=== We has custom classic level config"));
}

TEST_F(LevelCatalogue, DataIsAFreshOuterListEachCall) {
    Puzzle::LevelCatalogue catalogue;
    LevelData first = catalogue.GetClassicLevelData(1);
    // Swaps the first branch with the empty third one. Had the catalogue handed out its own list,
    // the next call would start with the empty branch.
    std::swap(first[0], first[2]);
    EXPECT_EQ(catalogue.GetClassicLevelData(1), (LevelData{{0, 0, 1, 1}, {1, 1, 0, 0}, {}}));
}

TEST_F(LevelCatalogue, CustomTextReplacesTheSeriesAndIsLoggedWholeWhenShort) {
    const std::string custom = R"({"Level":[{"Lv":"1","B1":"5,5,6,6","B2":"6,6,5,5","B3":"x"}]})";
    // The text has 61 characters; under 200 it must appear in the log uncut.
    ASSERT_LT(custom.size(), 200u);
    Consts::GameConfig::Instance().CustomClassicLevel = custom;
    Puzzle::LevelCatalogue catalogue;
    EXPECT_EQ(catalogue.NumberClassicLevel(), 1);
    EXPECT_EQ(catalogue.GetClassicLevelData(1), (LevelData{{5, 5, 6, 6}, {6, 6, 5, 5}, {}}));
    EXPECT_EQ(log->Count(engine::LogLevel::Info, "=== We has custom classic level config"), 1);
    EXPECT_EQ(log->Count(engine::LogLevel::Info, custom), 1);
    EXPECT_EQ(catalogue.NumberChallengeLevel(), 1);  // the other series is untouched
    EXPECT_FALSE(log->Contains("=== We has custom challenge level config"));
}

// The catalogue is handed out when the game is wired, before remote configuration arrives: a
// replacement text set after that but before the first question is still the one played, and
// the series read then stays for the rest of the run.
TEST_F(LevelCatalogue, TheSeriesAreReadAtTheFirstQuestionNotWhenTheCatalogueIsMade) {
    const std::string custom = R"({"Level":[{"Lv":"1","B1":"5,5,6,6","B2":"6,6,5,5","B3":"x"}]})";
    Puzzle::LevelCatalogue catalogue;
    Consts::GameConfig::Instance().CustomClassicLevel = custom;
    EXPECT_EQ(catalogue.GetClassicLevelData(1), (LevelData{{5, 5, 6, 6}, {6, 6, 5, 5}, {}}));
    Consts::GameConfig::Instance().CustomClassicLevel.clear();
    // A second reading would find no replacement and count the three packaged levels, so 1 shows
    // that the first answer was kept.
    EXPECT_EQ(catalogue.NumberClassicLevel(), 1) << "read once";
    EXPECT_EQ(log->Count(engine::LogLevel::Info, "=== We has custom classic level config"), 1);
}

TEST_F(LevelCatalogue, LongCustomTextLogsItsLast200Characters) {
    // Twelve rows make a text of 614 characters, so the logged part starts at offset 414.
    std::string custom = R"({"Level":[)";
    for (int lv = 1; lv <= 12; ++lv)
        custom += fmt::format(R"({}{{"Lv":"{}","B1":"0,0,1,1","B2":"1,1,0,0","B3":"x"}})", lv > 1 ? "," : "", lv);
    custom += "]}";
    ASSERT_GT(custom.size(), 200u);
    Consts::GameConfig::Instance().CustomChallengeLevel = custom;
    Puzzle::LevelCatalogue catalogue;
    EXPECT_EQ(catalogue.NumberChallengeLevel(), 12);
    EXPECT_EQ(log->Count(engine::LogLevel::Info, "=== We has custom challenge level config"), 1);
    EXPECT_EQ(log->Count(engine::LogLevel::Info, custom.substr(custom.size() - 200)), 1);
}

struct Refusal {
    // Becomes the end of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    std::string text;
    const char* reason;  // a fragment of the logged reason
};

class RefusedRemoteLevels : public LevelCatalogue, public ::testing::WithParamInterface<Refusal> {};

// None of the refused texts holds more than two rows, so a count of 3 can only come from the
// packaged series. The refusal and its reason must each be logged once, although two questions are
// asked.
TEST_P(RefusedRemoteLevels, KeepThePackagedSeries) {
    Consts::GameConfig::Instance().CustomClassicLevel = GetParam().text;
    Puzzle::LevelCatalogue catalogue;
    EXPECT_EQ(catalogue.NumberClassicLevel(), 3);
    EXPECT_EQ(catalogue.GetClassicLevelData(1), (LevelData{{0, 0, 1, 1}, {1, 1, 0, 0}, {}}));
    EXPECT_EQ(log->CountContaining("=== Custom classic level config refused, keeping the packaged levels"), 1);
    EXPECT_EQ(log->CountContaining(GetParam().reason), 1) << "reason logged";
}

// FiveBirds still has four birds of each colour, so only the length of its branch is wrong. In
// NegativeId the second level has no B1 and its B2 is reported as branch 1: branches are numbered
// from one in the order found, not by column name. Rows of the sheet are numbered from zero, so
// the bad second row is row 1.
INSTANTIATE_TEST_SUITE_P(
    Remote, RefusedRemoteLevels,
    ::testing::Values(
        Refusal{"FiveBirds", R"({"Level":[{"Lv":"1","B1":"0,0,0,0,1","B2":"1,1,1"}]})", "branch 1 holds 5 birds"},
        Refusal{"ColourWithoutBird", R"({"Level":[{"Lv":"1","B1":"10,10,10,10"}]})", "colour id 10, which has no bird"},
        Refusal{"NegativeId", R"({"Level":[{"Lv":"1","B1":"0,0,0,0"},{"Lv":"2","B2":"-1,-1,-1,-1"}]})",
                "level 2: branch 1 has the negative colour id -1"},
        Refusal{"NotJson", "custom levels", "it cannot be read (the text is not JSON)"},
        Refusal{"NotAnObjectOfArrays", R"({"Level":{"Lv":"1"}})", "it cannot be read (member 'Level' is not an array)"},
        Refusal{"RowNotAnObject", R"({"Level":[{"Lv":"1","B1":"0,0,0,0"},"2"]})",
                "it cannot be read (row 1 of sheet 'Level' is not an object)"},
        Refusal{"NoLevelSheet", R"({"Levels":[{"Lv":"1","B1":"0,0,0,0"}]})", "it holds no levels"},
        Refusal{"GapInNumbering", R"({"Level":[{"Lv":"1","B1":"0,0,0,0"},{"Lv":"3","B1":"1,1,1,1"}]})",
                "not numbered 1 to 2"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LevelRules, ValidityCountsEveryColourExactlyFourTimes) {
    struct Row {
        LevelData level;
        bool valid;
    };
    // The row with five 3s and three 7s has eight birds, a multiple of four, and still fails
    // because each colour is counted by itself. The last row has thirteen branches and passes,
    // since that limit belongs to WhyUnbuildable.
    const Row rows[] = {
        {{{0, 0, 1, 1}, {1, 1, 0, 0}, {}}, true},
        {{{5, 5, 5}, {1, 1, 1, 1}}, false},             // colour 5 three times
        {{{2, 2, 2, 2}, {2, 2, 2, 2}}, false},          // the only colour eight times
        {{}, true},                                      // nothing counted, nothing wrong
        {{{3, 3, 3, 3, 3}, {7, 7, 7}}, false},
        {{{9, 9}, {9, 9}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}}, true},  // branch limits are not the rule
    };
    for (const auto& r : rows) EXPECT_EQ(LevelRules::IsValid(r.level), r.valid);
}

TEST(LevelRules, ThirteenBranchesCannotBeBuilt) {
    LevelData level(13);
    auto why = LevelRules::WhyUnbuildable(level, {0, 1});
    ASSERT_TRUE(why.has_value());
    EXPECT_EQ(*why, "13 branches (at most 12)");
    // Twelve is the last number accepted, even when every branch is empty.
    EXPECT_FALSE(LevelRules::WhyUnbuildable(LevelData(12), {0}).has_value());
}

TEST(LevelRules, BirdCatalogueNamesColoursZeroToNine) {
    // This test has no fixture, so it points the resources at the real assets itself.
    engine::Resources::SetRoot(ROOST_ASSETS_DIR);
    auto ids = LevelRules::BirdColourIds();
    EXPECT_EQ(ids, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

}  // namespace
