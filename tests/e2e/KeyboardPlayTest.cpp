// Keyboard play against the real game, off-screen: a first level won with keys alone (numbers,
// arrows, Space and Return through the tutorial's steps), the ring hiding on a click, and a
// popup taking the keys while it is open.
#include <gtest/gtest.h>

#include <fstream>

#include "RoostProcess.h"

namespace e2e {
namespace {

// Level 1 on screen: entries 4, 2, 0 down the left column, 3 and 1 down the right one; so the
// number keys 1 to 5 are entries 4, 3, 2, 1, 0.
TEST(KeyboardPlayTest, AFirstLevelIsWonWithTheKeyboardAlone) {
    RoostProcess roost;
    // The keys below solve only the authored arrangement. With the branches in another order the
    // same numbers would pick other runs and the level would not be won.
    roost.KeepBranchOrder();
    const auto picked = roost.dir() / "picked.json", won = roost.dir() / "won.json";
    // Key k stands for entry 5 - k, so the pairs 4-2, 3-4, 5-4 and 3-5 are the moves 1 to 3, 2 to
    // 1, 0 to 1 and 2 to 0. The last move is 2 to 3: the ring was left on entry 0 by key 5, Up
    // takes it to entry 2, Return picks that up and key 2 flies it to entry 3.
    const auto script = roost.Write("s.txt",
                                    "wait 10               # the loading screen, then the tutorial's first step\n"
                                    "key 4                 # the lower right branch picks up its run\n"
                                    "dump " + picked.string() + "\n"
                                    "wait 0.2\n"
                                    "key 2                 # ... and flies it to the empty one above\n"
                                    "wait 2\n"
                                    "key 3\n"
                                    "wait 0.2\n"
                                    "key 4\n"
                                    "wait 2\n"
                                    "key 5\n"
                                    "wait 0.2\n"
                                    "key 4\n"
                                    "wait 4\n"
                                    "key 3\n"
                                    "wait 0.2\n"
                                    "key 5\n"
                                    "wait 2\n"
                                    "key Up                # the ring walks up the left column\n"
                                    "wait 0.2\n"
                                    "key Return\n"
                                    "wait 0.2\n"
                                    "key 2\n"
                                    "await active BtnContinue 8\n"
                                    "dump " + won.string() + "\n"
                                    "quit\n");
    const ProcessResult run = roost.Headless("--script " + script.string());
    ASSERT_EQ(run.status, 0) << run.err;

    const auto p = ReadJson(picked);
    ASSERT_TRUE(p.is_object());
    // Key 4 is entry 5 - 4 = 1. The dump is taken between the pick and the flight, the only time
    // this selection can be seen.
    EXPECT_EQ(p["selected_branch"], 1);
    EXPECT_EQ(p["focus"]["branch"], 3) << "the next step points at branch 3: the focus goes there";
    EXPECT_EQ(p["focus"]["ring"], true);

    const auto w = ReadJson(won);
    ASSERT_TRUE(w.is_object());
    EXPECT_EQ(w["hud"], "win");
    // Comparing the whole array also rules out a second popup on top of the complete one.
    EXPECT_EQ(w["popups"], engine::Json::array({"PopupComplete"}));
    // A won board has no birds left, because finished branches are emptied. One leftover entry
    // would mean the level ended early.
    for (const auto& b : w["branches"]) EXPECT_TRUE(b.empty()) << w["branches"];
    EXPECT_EQ(w["focus"]["ring"], false) << "no ring over the complete popup";
}

TEST(KeyboardPlayTest, AClickHidesTheRingAndAnOpenPopupKeepsTheKeysOffTheBoard) {
    RoostProcess roost;
    roost.KeepBranchOrder();
    const auto paused = roost.dir() / "paused.json", shown = roost.dir() / "shown.json",
               clicked = roost.dir() / "clicked.json";
    // Three dumps follow one board: ring shown, branch picked by a tap, and keys pressed under the
    // pause popup. The last two are compared with each other, so nothing but the popup and the
    // keys may come between them.
    const auto script = roost.Write("s.txt",
                                    "wait 10\n"
                                    "key Down              # the first key only shows the ring\n"
                                    "wait 0.2\n"
                                    "dump " + shown.string() + "\n"
                                    "tap branch 1          # the tutorial's first pick\n"
                                    "dump " + clicked.string() + "\n"
                                    "tap BtnPause\n"
                                    "key 1\n"
                                    "wait 0.2\n"
                                    "key Space\n"
                                    "wait 0.2\n"
                                    "dump " + paused.string() + "\n"
                                    "quit\n");
    const ProcessResult run = roost.Headless("--script " + script.string());
    ASSERT_EQ(run.status, 0) << run.err;

    const auto s = ReadJson(shown);
    ASSERT_TRUE(s.is_object());
    // No popup is open at this point, so the ring is seen over the bare board and its later
    // absence can be put down to the click.
    EXPECT_EQ(s["popups"], engine::Json::array());
    EXPECT_EQ(s["focus"]["ring"], true);
    EXPECT_TRUE(s["selected_branch"].is_null()) << "showing the ring takes no branch";

    const auto c = ReadJson(clicked);
    ASSERT_TRUE(c.is_object());
    EXPECT_EQ(c["focus"]["ring"], false) << "the click hides the ring";
    // This selection is the baseline for the paused dump. With a branch already picked, a leaked
    // key could do visible damage: key 1 is entry 4, an empty branch that the picked run could fly
    // to.
    EXPECT_EQ(c["selected_branch"], 1);

    const auto q = ReadJson(paused);
    ASSERT_TRUE(q.is_object());
    EXPECT_EQ(q["popups"], engine::Json::array({"PopupPause"}));
    EXPECT_EQ(q["selected_branch"], 1) << "a key reached the board under the pause popup";
    // An unchanged selection alone would not rule out a move, so the contents of the branches are
    // compared with those from before the pause as well.
    EXPECT_EQ(q["branches"], c["branches"]);
    EXPECT_EQ(q["focus"]["ring"], false);
}

}  // namespace
}  // namespace e2e
