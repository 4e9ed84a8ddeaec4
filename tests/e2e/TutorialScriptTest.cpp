// The tutorials through the script interface, on the real game: a new player's first level
// points at a branch and waits for that tap, level 2 follows, a replay restarts the run once, a
// level change mid-run leaves nothing stale, and a broken tutorial file costs only its error line.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "RoostProcess.h"

namespace e2e {
namespace {

// Plays the real game headless from a text script, then judges the finished run by JSON state
// dumps and by counting log lines that contain a given text. A test builds its whole script as one
// string, the fixture runs the game on it, and the dumps are read back under the names the script
// gave them. Script, dumps and log all sit in the directory of the fixture's RoostProcess. Nothing
// is checked while the game runs, so a state that matters has to be dumped at that point of the
// script.
int CountLines(const std::filesystem::path& file, const std::string& line) {
    std::ifstream in(file);
    int n = 0;
    // A file that cannot be opened gives no lines, so the count is then 0. A line counts once
    // however often it holds the text.
    for (std::string l; std::getline(in, l);)
        if (l.find(line) != std::string::npos) ++n;
    return n;
}

// GoogleTest builds a new fixture object for each test, so each test has its own RoostProcess.
class TutorialScriptTest : public ::testing::Test {
protected:
    ProcessResult Run(const std::string& script) {
        // Must come before the launch: the scripts name branches by number and expect a fixed
        // layout.
        roost.KeepBranchOrder();
        const auto file = roost.Write("script.txt", script);
        return roost.Headless("--log '" + (roost.dir() / "log.txt").string() + "' --script '" + file.string() + "'");
    }
    // Returns a script command and dumps nothing itself. The closing newline lets the next command
    // be joined on directly.
    std::string Dump(const std::string& name) { return "dump " + (roost.dir() / name).string() + "\n"; }
    engine::Json Read(const std::string& name) { return ReadJson(roost.dir() / name); }
    // Matches part of a line, so a shorter text counts more: without a tutorial's name it counts
    // the starts of any tutorial.
    int Logged(const std::string& line) { return CountLines(roost.dir() / "log.txt", line); }
    RoostProcess roost;
};

TEST_F(TutorialScriptTest, TheFirstLevelPointsAtABranchWaitsForItAndLevelTwoFollows) {
    // The taps that take effect form five moves, source then target: 1 to 3, 2 to 1, 0 to 1, 2 to
    // 0 and 2 to 3. The waits between them give birds time to land, and each await on TutorialHand
    // holds the script until the next step points somewhere.
    const auto r = Run("await active TutorialHand 20\n" + Dump("pointing.json") +
                       "tap branch 0\n"  // locked: nothing happens
                       "tap branch 2\n" +
                       Dump("others.json") +
                       "tap branch 1\n"
                       "wait 0.2\n"
                       "tap branch 0\n" +  // would drop the selection; the step waits for branch 3
                       Dump("picked.json") +
                       "tap branch 3\n"
                       "wait 2\n"
                       "await active TutorialHand 5\n"
                       "tap branch 2\n"
                       "tap branch 1\n"
                       "wait 2\n"
                       "await active TutorialHand 5\n"
                       "tap branch 0\n"
                       "tap branch 1\n"
                       "wait 4\n"
                       "tap branch 2\n"
                       "tap branch 0\n"
                       "wait 2\n"
                       "tap branch 2\n"
                       "tap branch 3\n"
                       "wait 1\n" +
                       Dump("won.json") +
                       "await active BtnContinue 10\n"
                       "tap BtnContinue\n"
                       "await active TutorialHand 10\n" +
                       Dump("level2.json") + "quit\n");
    // Stops here on a failed run, because the dumps read below may not have been written.
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Logged("Start running tutorial TutorialLevel1"), 1);

    const auto pointing = Read("pointing.json")["tutorial"];
    EXPECT_EQ(pointing["name"], "TutorialLevel1");
    EXPECT_EQ(pointing["taskName"], "PickUpRun");
    EXPECT_EQ(pointing["hand"]["active"], true);
    EXPECT_EQ(pointing["hand"]["branch"], 1);

    // Taken after taps on branches 0 and 2 while the hand pointed at 1, so both the selection and
    // the step must be unchanged.
    const auto others = Read("others.json");
    EXPECT_TRUE(others["selected_branch"].is_null()) << "a tap on another branch does nothing";
    EXPECT_EQ(others["tutorial"]["taskName"], "PickUpRun");

    // Branch 0 was tapped after branch 1 was picked up. The selection staying at 1 shows that the
    // step also blocks taps that would normally cancel it.
    const auto picked = Read("picked.json");
    EXPECT_EQ(picked["selected_branch"], 1);
    EXPECT_EQ(picked["tutorial"]["taskName"], "FlyToEmpty");
    EXPECT_EQ(picked["tutorial"]["hand"]["branch"], 3);

    const auto won = Read("won.json");
    EXPECT_EQ(won["hud"], "win");
    EXPECT_EQ(won["tutorial"]["running"], false) << "the level's end leaves no tutorial running";

    const auto level2 = Read("level2.json")["tutorial"];
    EXPECT_EQ(level2["name"], "TutorialLevel2");
    EXPECT_EQ(level2["hand"]["branch"], 2);
}

TEST_F(TutorialScriptTest, AReplayMidRunRestartsItOnceAndALevelChangeLeavesNothingStale) {
    // The first tap completes PickUpRun, the replay starts the run again, and the second tap
    // completes PickUpRun once more. The jump to level 3 then happens while FlyToEmpty is still
    // waiting.
    const auto r = Run("await active TutorialHand 20\n"
                       "tap branch 1\n"
                       "await active BtnReplay 5\n"
                       "tap BtnReplay\n"
                       "await active TutorialHand 5\n" +
                       Dump("replayed.json") +
                       "tap branch 1\n"
                       "wait 0.2\n" +
                       Dump("advanced.json") +
                       "goto level 3\n"
                       "wait 3\n" +
                       [this] {
                           // Each branch in turn: picked up, then put down again.
                           std::string taps;
                           // The second tap on the same branch puts it down. Without it, the next
                           // branch's tap would be taken as the target of a move and not as a new
                           // selection.
                           for (int i = 0; i < 3; ++i)
                               taps += "tap branch " + std::to_string(i) + "\n" + Dump("pick" + std::to_string(i) + ".json") +
                                       "tap branch " + std::to_string(i) + "\n";
                           return taps;
                       }() +
                       "quit\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // One start when the level first loads and one from the replay; a third would mean the replay
    // started the run twice.
    EXPECT_EQ(Logged("Start running tutorial TutorialLevel1"), 2);
    const auto replayed = Read("replayed.json")["tutorial"];
    EXPECT_EQ(replayed["taskName"], "PickUpRun") << "the run starts over";
    const auto advanced = Read("advanced.json")["tutorial"];
    EXPECT_EQ(advanced["taskName"], "FlyToEmpty") << "one tap, one step";
    // One completion before the replay and one after it. A handler left over from the first run
    // would raise this to 3.
    EXPECT_EQ(Logged("On Complete from PickUpRun"), 2);
    EXPECT_EQ(Logged("On Complete from FlyToEmpty"), 0) << "nothing stale completes in another level";

    // Uses the same bound and file names as the loop that wrote the script; change both together.
    for (int i = 0; i < 3; ++i) {
        const auto pick = Read("pick" + std::to_string(i) + ".json");
        EXPECT_EQ(pick["selected_branch"], i) << "branch " << i << " of the next level takes taps";
        EXPECT_NE(pick["tutorial"]["name"], "TutorialLevel1");
    }
    EXPECT_EQ(Logged("ignored a completion"), 0);
}

TEST_F(TutorialScriptTest, HomeMidRunEndsItAndTheNextLevelsCompleteNothingStale) {
    // Leaves the level while FlyToEmpty is waiting, returns through Play, then jumps to level 3 to
    // see whether the abandoned step still reacts to taps.
    const auto r = Run("await active TutorialHand 20\n"
                       "tap branch 1\n"  // the first step done: the hand now waits on the empty branch
                       "wait 0.2\n"
                       "await active BtnPause 10\n"
                       "tap BtnPause\n"
                       "tap BtnHome\n"
                       "expect active BtnPlay\n" +
                       Dump("lobby.json") +
                       "tap BtnPlay\n"
                       "await active TutorialHand 10\n" +
                       Dump("again.json") +
                       "goto level 3\n"
                       "wait 3\n" +
                       [this] {
                           std::string taps;
                           // Select, dump, deselect for each branch, so that every dump starts
                           // from an empty selection.
                           for (int i = 0; i < 3; ++i)
                               taps += "tap branch " + std::to_string(i) + "\n" + Dump("home" + std::to_string(i) + ".json") +
                                       "tap branch " + std::to_string(i) + "\n";
                           return taps;
                       }() +
                       "quit\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lobby = Read("lobby.json");
    EXPECT_EQ(lobby["tutorial"]["running"], false) << "Home ends the run";
    EXPECT_EQ(lobby["hud"], "lobby");
    EXPECT_EQ(lobby["popups"], engine::Json::array()) << lobby["popups"].dump();
    EXPECT_EQ(lobby["branches"], engine::Json::array()) << "Home clears the board";
    // Play starts the level, and its tutorial, from the beginning.
    EXPECT_EQ(Read("again.json")["tutorial"]["taskName"], "PickUpRun");
    // The first load and the Play after Home make two starts; going Home must not add one.
    EXPECT_EQ(Logged("Start running tutorial TutorialLevel1"), 2);
    EXPECT_EQ(Logged("On Complete from FlyToEmpty"), 0) << "nothing of the ended run completes later";
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Read("home" + std::to_string(i) + ".json")["selected_branch"], i) << "branch " << i << " takes taps";
}

TEST_F(TutorialScriptTest, ABrokenTutorialFileLogsAnErrorAndTheGamePlays) {
    // A copy of the packaged resources with a tutorial file that is not JSON.
    const auto assets = roost.dir() / "assets";
    // Works on a copy, so the packaged resources used by other tests stay intact.
    std::filesystem::copy(std::filesystem::path(ROOST_ASSETS_DIR), assets, std::filesystem::copy_options::recursive);
    // Opening the stream empties the copied file, and the temporary closes at the end of the
    // statement, so the cut-off text is on disk before the game starts.
    std::ofstream(assets / "Tutorials.json") << "{\"tutorials\": [ {\"name\": ";
    roost.KeepBranchOrder();
    // Run is not used because this launch also needs --assets, so the branch order and log path
    // are set up by hand. The script waits a fixed time since no TutorialHand will appear to wait
    // for.
    const auto file = roost.Write("script.txt", "wait 12\nsolve\nawait active BtnContinue 10\n" + Dump("after.json") + "quit\n");
    const auto r = roost.Headless("--assets '" + assets.string() + "' --log '" + (roost.dir() / "log.txt").string() +
                                  "' --script '" + file.string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Logged("Tutorials: the file is not valid JSON; no tutorial is read"), 1);
    // No tutorial name is given, so a start of any tutorial would fail this.
    EXPECT_EQ(Logged("Start running tutorial"), 0);
    EXPECT_EQ(Read("after.json")["hud"], "win");
}

}  // namespace
}  // namespace e2e
