// The automation commands against the real game, off-screen: checks and waits on named objects
// (with path suffixes and quoted texts), the dump's members, the network switch that the
// no-internet watch sees, and each command's refusal naming its line.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "RoostProcess.h"

namespace e2e {
namespace {

// Runs the built game headless on small scripts and judges it from outside. Each test writes its
// script into the folder of a RoostProcess and checks the exit status first, because a failed
// expect or await in the script ends the run with status 1. Only then does it read what the run
// left behind: JSON dumps, event log lines and saved records. A step that must hold midway is
// therefore checked inside the script, while the C++ checks the end result.
TEST(AutomationTest, ChecksWaitsAndTheDumpFollowTheGame) {
    RoostProcess roost;
    // The branch numbers below (0 to 2 full, 3 and 4 empty, the tap on 1) fit only the authored
    // order.
    roost.KeepBranchOrder();
    const auto first = roost.dir() / "first.json", second = roost.dir() / "second.json";
    const auto script = roost.Write("s.txt", "await active BtnPause 15   # a new player starts in level 1\n"
                                             "expect inactive BtnPlay\n"
                                             "expect text LevelTitle \"LEVEL 1\"\n"
                                             "dump " + first.string() + "\n"
                                             "tap BtnPause\n"
                                             "expect active PopupPause/BtnHome\n"
                                             "tap PopupPause/BtnClose\n"
                                             "expect inactive PopupPause\n"
                                             "wait 2\n"
                                             "tap branch 1          # the tutorial's first pick\n"
                                             "dump \"" + second.string() + "\"\n"
                                             "quit\n");
    const ProcessResult run = roost.Headless("--script " + script.string());
    // Stops here on failure, since a script that ended early may not have reached its dumps.
    ASSERT_EQ(run.status, 0) << run.err;

    const auto d = ReadJson(first);
    ASSERT_TRUE(d.is_object());
    EXPECT_EQ(d["scene"], "Game");
    EXPECT_EQ(d["mode"], "classic");
    // Levels are stored from zero: the title's "LEVEL 1" is 0 here.
    EXPECT_EQ(d["classic_level"], 0);
    EXPECT_EQ(d["challenge_level"], 0);
    EXPECT_EQ(d["hud"], "playing");
    EXPECT_EQ(d["popups"], engine::Json::array());
    EXPECT_EQ(d["time_scale"], 1.0);
    EXPECT_TRUE(d["gems"].is_number_integer());
    EXPECT_TRUE(d["keys"].is_number_integer());
    // No selection is null rather than a number, because 0 is itself a valid branch index.
    EXPECT_TRUE(d["selected_branch"].is_null());
    EXPECT_EQ(d["flights_pending"], 0);
    // Level 1: three full branches of three colours, two empty.
    ASSERT_EQ(d["branches"].size(), 5u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(d["branches"][i].size(), 4u);
    EXPECT_EQ(d["branches"][3].size(), 0u);
    EXPECT_EQ(d["branches"][4].size(), 0u);
    // The set drops repeats, so the twelve ids on the three full branches must come down to three.
    std::set<int> colours;
    for (const auto& b : d["branches"])
        for (const auto& id : b) colours.insert(id.get<int>());
    EXPECT_EQ(colours.size(), 3u);

    const auto s = ReadJson(second);
    ASSERT_TRUE(s.is_object());
    EXPECT_EQ(s["selected_branch"], 1);
    EXPECT_EQ(s["popups"], engine::Json::array());
    // The selection tweeted, after the top buttons' 2 s entry and the script's 2 s wait, on the
    // game clock.
    ASSERT_FALSE(s["sounds"].empty());
    // New sounds are appended, so the last entry is the one set off by the tap on the branch.
    const auto& last = s["sounds"].back();
    // rfind with position 0 is a prefix test: it finds the text only at the very start, leaving
    // the rest of the clip's name open.
    EXPECT_EQ(last["name"].get<std::string>().rfind("Sounds/Tweet", 0), 0u) << last;
    EXPECT_GT(last["time"].get<double>(), 4.0);
    EXPECT_LE(s["sounds"].size(), 50u);
}

// The same button is tapped twice to tell the two states apart: with the network off the popup
// must still be there after the tap, and with it back on the tap must close it. The two goto lines
// then leave level starts and saved levels to check.
TEST(AutomationTest, TheNetworkSwitchIsWhatTheNoInternetWatchSees) {
    RoostProcess roost;
    // From level 5 on the game watches the network every frame.
    const auto script = roost.Write("s.txt", "await active BtnPause 15\n"
                                             "goto level 5\n"
                                             "expect text LevelTitle \"LEVEL 5\"\n"
                                             "expect inactive PopupNoInternet\n"
                                             "network off\n"
                                             "await active PopupNoInternet 1\n"
                                             "tap PopupNoInternet/BtnOk\n"
                                             "expect active PopupNoInternet   # still no network\n"
                                             "network on\n"
                                             "tap BtnOk\n"
                                             "wait 1\n"
                                             "expect inactive PopupNoInternet\n"
                                             "goto level 7 challenge\n"
                                             "quit\n");
    const ProcessResult run = roost.Headless("--script " + script.string());
    ASSERT_EQ(run.status, 0) << run.err;
    const auto starts = roost.LogLines("firebase_analytics", "level_start");
    // Level 1, level 5 and challenge 7 each start once at least. Counting from the end keeps an
    // extra earlier start from shifting the checks, and the size check keeps size() - 2 from
    // wrapping below zero.
    ASSERT_GE(starts.size(), 3u);
    EXPECT_EQ(starts[starts.size() - 2]["params"]["level_name"]["value"], "Classic5");
    EXPECT_EQ(starts.back()["params"]["level_name"]["value"], "Challenge7");
    // Both records count from zero, so level 5 is saved as 4 and challenge 7 as 6.
    EXPECT_EQ(roost.Record("UserData")["CurrentLevel"], 4);
    EXPECT_EQ(roost.Record("UserData")["CurrentChallengeLevel"], 6);
}

TEST(AutomationTest, ACheckOrCommandThatFailsNamesItsLineAndWhatWasSeen) {
    struct Case {
        const char* line;
        // Matched as a part of the error output, so a text may stop early: "(1 to " leaves out how
        // many levels there are.
        const char* error;
    };
    const Case cases[] = {
        {"expect active PopupPause", "s.txt:2: PopupPause is inactive"},
        {"expect inactive BtnPause", "s.txt:2: BtnPause is active"},
        {"expect active NoSuchThing", "s.txt:2: no object named NoSuchThing"},
        {"expect text LevelTitle \"LEVEL 9\"", "s.txt:2: LevelTitle shows \"LEVEL 1\", not \"LEVEL 9\""},
        {"expect text LevelTitle", "s.txt:2: usage: expect active NAME"},
        {"await active PopupRate 1", "s.txt:2: PopupRate did not become active within 1 s"},
        {"goto level 0", "s.txt:2: there is no classic level 0 (1 to "},
        {"goto level 2 sideways", "s.txt:2: usage: goto level N [classic|challenge]"},
        {"key Hyper", "s.txt:2: no key named Hyper"},
        {"type NoField 12", "s.txt:2: no active input field named NoField"},
        {"network maybe", "s.txt:2: usage: network off|on"},
        {"tap \"BtnPause", "s.txt:2: a quoted argument is not closed"},
        {"tap PopupRate/BtnClose", "s.txt:2: no active element named PopupRate/BtnClose takes taps"},
        {"dump /nonexistent/folder/d.json", "s.txt:2: cannot write /nonexistent/folder/d.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // A new process folder for each case keeps the start at level 1, which the "LEVEL 1"
        // message relies on.
        RoostProcess roost;
        const auto script = roost.Write("s.txt", std::string("await active BtnPause 15\n") + c.line + "\nquit\n");
        const ProcessResult run = roost.Headless("--script " + script.string());
        // EXPECT, not ASSERT, so one wrong message doesn't keep the remaining cases from running.
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
    }
}

}  // namespace
}  // namespace e2e
