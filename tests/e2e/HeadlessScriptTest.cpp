// The real executable, off-screen, driven by scripts: a first run plays classic level 1, a
// second run counts a second session and opens on the lobby, quitting writes the statistics
// record; script errors name their line; autoplay plays through the same taps.
// (Timing is not judged here: the start-up benchmark measures it.)
#include <gtest/gtest.h>

#include <fstream>

#include "RoostProcess.h"

namespace e2e {
namespace {

// Level 1 of the packaged series keeps its authored branch order (the remote switch below):
//   branch 0: a a a b   branch 1: b c c c   branch 2: c a b b   branches 3, 4: empty
// The first three moves are the tutorial's; the last two the player's own.
const char* kSolveLevelOne =
    "# a new player: classic level 1 is on the board once loading is done (the 7 s gate)\n"
    "wait 10\n"
    "tap branch 1\n"
    "tap branch 3\n"
    "wait 2\n"
    "tap branch 2\n"
    "tap branch 1\n"
    "wait 2\n"
    "tap branch 0\n"
    "tap branch 1\n"
    "wait 4\n"
    "tap branch 2\n"
    "tap branch 0\n"
    "wait 2\n"
    "tap branch 2\n"
    "tap branch 3\n"
    "wait 5\n"
    "tap BtnContinue\n"
    "wait 1\n"
    "quit\n";

TEST(HeadlessScriptTest, AFirstRunPlaysLevelOneAndASecondRunOpensOnTheLobby) {
    RoostProcess roost;
    roost.KeepBranchOrder();
    const auto script = roost.Write("first.txt", kSolveLevelOne);
    const ProcessResult first = roost.Headless("--script " + script.string());
    ASSERT_EQ(first.status, 0) << first.err;

    const auto starts = roost.Events("level_start");
    ASSERT_GE(starts.size(), 1u);
    EXPECT_EQ(starts[0]["level_name"], "Classic1");
    EXPECT_EQ(starts[0]["day"], "0");
    EXPECT_EQ(starts[0]["session"], "1");
    const auto ends = roost.Events("level_end");
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0]["level_name"], "0");
    EXPECT_EQ(ends[0]["session"], "1");
    ASSERT_EQ(starts.size(), 2u);  // Continue started level 2
    EXPECT_EQ(starts[1]["level_name"], "Classic2");

    // Quitting wrote the statistics record.
    const auto save = roost.Record("SaveGameData");
    ASSERT_TRUE(save.is_object());
    EXPECT_EQ(save["UserActiveSession"], 1);
    EXPECT_EQ(save["NumLevelCompleted"], 1);
    EXPECT_EQ(save["isFirstLoad"], false);
    EXPECT_EQ(roost.Record("UserData")["CurrentLevel"], 1);

    // The lobby's Play exists only in the lobby; it starts the stored level.
    const auto again = roost.Write("second.txt", "wait 10\ntap BtnPlay\nwait 1\nquit\n");
    const ProcessResult second = roost.Headless("--script " + again.string());
    ASSERT_EQ(second.status, 0) << second.err;
    const auto active = roost.Events("general_user_active");
    ASSERT_EQ(active.size(), 2u);
    EXPECT_EQ(active[1]["session"], "2");
    EXPECT_EQ(roost.Events("campaign_session_2").size(), 1u);
    const auto restarts = roost.Events("level_start");
    ASSERT_EQ(restarts.size(), 3u);
    EXPECT_EQ(restarts[2]["level_name"], "Classic2");
    EXPECT_EQ(restarts[2]["session"], "2");
    EXPECT_EQ(roost.Record("SaveGameData")["UserActiveSession"], 2);
    EXPECT_EQ(roost.Events("campaign_first_open").size(), 1u);
}

TEST(HeadlessScriptTest, ALineThatCannotBeDoneStopsTheScriptWithItsNumber) {
    struct Case {
        const char* line;
        const char* error;
    };
    const Case cases[] = {
        {"fly away", "script.txt:3: unknown command: fly"},
        {"tap branch 9", "script.txt:3: there is no branch 9"},
        {"tap branch x", "script.txt:3: not a branch index: x"},
        {"tap BtnContinue", "script.txt:3: no active element named BtnContinue takes taps"},
        {"wait -1", "script.txt:3: usage: wait SECONDS"},
        {"frames many", "script.txt:3: usage: frames N"},
        {"screenshot", "script.txt:3: usage: screenshot FILE"},
        {"quit now", "script.txt:3: usage: quit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        RoostProcess roost;
        const auto script = roost.Write("script.txt", std::string("wait 10\n# the level is up\n") + c.line + "\nquit\n");
        const ProcessResult run = roost.Headless("--script " + script.string());
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
    }
}

TEST(HeadlessScriptTest, ScreenshotsAndTheBackgroundWorkInAScriptThatNeverQuits) {
    RoostProcess roost;
    const auto shot = roost.dir() / "shot.png";
    const auto script = roost.Write("s.txt", "frames 30\nwait 120\nscreenshot " + shot.string() + "\nbackground\nforeground\n");
    const ProcessResult run = roost.Headless("--script " + script.string());
    ASSERT_EQ(run.status, 0) << run.err;
    std::ifstream png(shot, std::ios::binary);
    char magic[8] = {};
    png.read(magic, 8);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    // Going to the background wrote the record even though the script never quit.
    EXPECT_TRUE(roost.Record("SaveGameData").is_object());
}

TEST(HeadlessScriptTest, AutoplayWinsLevelsThroughTheSameTaps) {
    RoostProcess roost;
    const ProcessResult run = roost.Headless("--autoplay 2");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("autoplay: 2 of 2 level(s) won"), std::string::npos) << run.out;
    const auto ends = roost.Events("level_end");
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(ends[0]["level_name"], "0");
    EXPECT_EQ(ends[1]["level_name"], "1");
    EXPECT_EQ(roost.Record("UserData")["CurrentLevel"], 2);
}

TEST(HeadlessScriptTest, AutoplayOnAFirstStartWaitsOutTheOpeningAdAndAnswersTheConsent) {
    // The folder as a new player has it: no remote values (the consent dialog asks) and the
    // packaged ad settings (the opening ad may come up over the dialog).
    RoostProcess roost;
    std::filesystem::remove(roost.dir() / "ad_sim.json");
    std::filesystem::remove(roost.dir() / "remote_config.json");
    const ProcessResult run = roost.Headless("--autoplay 2");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("autoplay: 2 of 2 level(s) won"), std::string::npos) << run.out;
    EXPECT_EQ(roost.Record("UserData")["IsAcceptGDPR"], true);
    EXPECT_EQ(roost.Record("UserData")["CurrentLevel"], 2);
}

TEST(HeadlessScriptTest, AMissingScriptOrABadOptionIsRefused) {
    RoostProcess roost;
    EXPECT_EQ(roost.Headless("--script " + (roost.dir() / "none.txt").string()).status, 2);
    EXPECT_EQ(roost.Headless("--autoplay 0").status, 2);
    EXPECT_EQ(roost.Headless("--bogus").status, 2);
}

TEST(HeadlessScriptTest, StatsAreReportedAtExitForEveryFrameRun) {
    RoostProcess roost;
    const ProcessResult run = roost.Headless("--frames 120 --stats");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("roost: frames 120  p50 "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("peak memory "), std::string::npos) << run.out;
}

}  // namespace
}  // namespace e2e
