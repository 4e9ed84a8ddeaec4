// The stuck light through the script interface, on a fresh data folder: it names only the aids
// the level shows (none on levels 1 and 2, undo from level 3, undo and the extra branch from
// level 5), the badge goes where the words point, and it never shows on the way to a win.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "RoostProcess.h"

namespace e2e {
namespace {

// Levels 1 and 4 as the game ships them at the time of writing; 3 and 5 a board that one
// move (branch 2 onto the empty branch 3) leaves without a way out. Level 2 (the shipped one
// cannot be lost) a board its tutorial's two moves play on, which one move after them (branch
// 3 onto the emptied branch 2) leaves without a way out.
const char* kDeadEndSeries = R"({"Series":[{"Rule":"classic"}],"Level":[
{"Lv":"1","B1":"2,2,2,5","B2":"5,8,8,8","B3":"8,2,5,5","B4":"x","B5":"x"},
{"Lv":"2","B1":"6,0,1","B2":"0,0,1","B3":"1,1","B4":"7,7,6,0","B5":"6,6,7,7"},
{"Lv":"3","B1":"0,2,2,1","B2":"2,1,2,1","B3":"0,1,0,0","B4":"x"},
{"Lv":"4","B1":"0,0,4,4","B2":"4,7,7,0","B3":"7,7,4,0","B4":"x","B5":"x"},
{"Lv":"5","B1":"0,2,2,1","B2":"2,1,2,1","B3":"0,1,0,0","B4":"x"}]})";

class StuckLightTest : public ::testing::Test {
protected:
    StuckLightTest() {
        roost.KeepBranchOrder();
        roost.SetRemote("random_bird_each_level", "false");
        roost.SetRemote("custom_classic_level", kDeadEndSeries);
    }
    std::string Dump(const std::string& name) const { return "dump " + (roost.dir() / name).string() + "\n"; }
    engine::Json Stuck(const std::string& name) const { return ReadJson(roost.dir() / name)["stuck"]; }
    RoostProcess roost;
};

TEST_F(StuckLightTest, ItNamesOnlyTheAidsOnScreenAndNeverShowsDuringAWin) {
    // Level 1 with its tutorial; the last four is made while the one before it flies off,
    // and the board is looked at every tenth of a second until the level is won.
    std::string script =
        "wait 10\n"
        "tap branch 1\ntap branch 3\nwait 2\n"
        "tap branch 2\ntap branch 1\nwait 2\n"
        "tap branch 0\ntap branch 1\nwait 4\n"
        "tap branch 2\ntap branch 0\nwait 1.5\n"
        "tap branch 2\ntap branch 3\n";
    constexpr int kLooks = 30;
    for (int i = 0; i < kLooks; ++i) script += "wait 0.1\n" + Dump("win" + std::to_string(i) + ".json");
    script +=
        "await active BtnContinue 10\n"
        "tap BtnContinue\n"
        // Level 2: the tutorial's two moves, then the one that ends it.
        "await active TutorialHand 10\n"
        "tap branch 2\ntap branch 1\nwait 2\n"
        "await active TutorialHand 5\n"
        "tap branch 2\ntap branch 0\nwait 3\n"
        "tap branch 3\ntap branch 2\n"
        "await active StuckHint 30\n" +  // the check runs on a thread of its own, in real time
        Dump("level2.json") +
        "expect active BtnReplay/StuckBadge\n"
        "expect inactive BtnUndo/StuckBadge\n"
        "goto level 3\nwait 3\n"
        "tap branch 2\ntap branch 3\n"
        "await active StuckHint 30\n" +
        Dump("level3.json") +
        "expect active BtnUndo/StuckBadge\n"
        "expect inactive BtnReplay/StuckBadge\n"
        "tap BtnUndo\nwait 0.5\n" +
        Dump("undone.json") +
        "goto level 5\nwait 3\n"
        "tap branch 2\ntap branch 3\n"
        "await active StuckHint 30\n" +
        Dump("level5.json") +
        "expect active BtnUndo/StuckBadge\n"
        "expect active BtnAddBranch/StuckBadge\n"
        "quit\n";
    const auto file = roost.Write("script.txt", script);
    const auto r = roost.Headless("--script '" + file.string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;

    bool won = false;
    for (int i = 0; i < kLooks; ++i) {
        const auto d = ReadJson(roost.dir() / ("win" + std::to_string(i) + ".json"));
        SCOPED_TRACE("look " + std::to_string(i));
        EXPECT_EQ(d["stuck"]["shown"], false);
        won = won || d["hud"] == "win";
    }
    EXPECT_TRUE(won) << "the looks reach the win";

    const struct {
        const char* dump;
        bool shown;
        const char* text;
    } cases[] = {
        {"level2.json", true, "Stuck? Replay the level"},
        {"level3.json", true, "Stuck? Undo a move"},
        {"undone.json", false, nullptr},
        {"level5.json", true, "Stuck? Undo or add a branch"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dump);
        const auto stuck = Stuck(c.dump);
        EXPECT_EQ(stuck["shown"], c.shown);
        if (c.shown) EXPECT_EQ(stuck["text"], c.text);
        else EXPECT_TRUE(stuck["text"].is_null());
    }
}

}  // namespace
}  // namespace e2e
