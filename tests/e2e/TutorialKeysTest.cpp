// The first level's tutorial played from the keyboard, on a fresh data folder: the focus starts
// on the branch a step points at, any arrow key brings it back there in one press, and a tap the
// step holds back is answered as a refused move.
#include <gtest/gtest.h>

#include <fstream>

#include "RoostProcess.h"

namespace e2e {
namespace {

int Refusals(const engine::Json& dump) {
    int n = 0;
    for (const auto& s : dump["sounds"]) n += s["name"] == "Sounds/No" ? 1 : 0;
    return n;
}

TEST(TutorialKeysTest, TheFocusStartsOnThePointedBranchAndAHeldBackTapIsAnswered) {
    RoostProcess roost;
    roost.KeepBranchOrder();
    auto dump = [&](const std::string& name) { return "dump " + (roost.dir() / name).string() + "\n"; };
    const auto script = roost.Write("s.txt", "await active TutorialHand 20\nwait 0.1\n" + dump("start.json") +
                                                 "tap branch 0\n"  // the step waits for branch 1
                                                 "wait 0.1\n" +
                                                 dump("refused.json") +
                                                 "key Down\n" +  // one press: the ring on branch 1
                                                 dump("ring.json") +
                                                 "key Return\n"
                                                 "wait 0.1\n" +
                                                 dump("next.json") +
                                                 "key Left\n" +  // away from the pointed branch 3 ...
                                                 dump("away.json") +
                                                 "key Up\n" +  // ... and back with any arrow, in one press
                                                 dump("back.json") +
                                                 "key Return\n"
                                                 "wait 0.1\n" +
                                                 dump("moved.json") + "quit\n");
    const auto r = roost.Headless("--script '" + script.string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;

    const auto start = ReadJson(roost.dir() / "start.json");
    EXPECT_EQ(start["tutorial"]["hand"]["branch"], 1);
    EXPECT_EQ(start["focus"]["branch"], 1) << "the focus starts where the step points";
    EXPECT_EQ(start["focus"]["ring"], false) << "the ring waits for a key";

    const auto refused = ReadJson(roost.dir() / "refused.json");
    EXPECT_EQ(Refusals(refused), Refusals(start) + 1) << "the held-back tap is answered with the refusal";
    EXPECT_TRUE(refused["selected_branch"].is_null());
    EXPECT_EQ(refused["tutorial"]["taskName"], "PickUpRun");

    const auto ring = ReadJson(roost.dir() / "ring.json");
    EXPECT_EQ(ring["focus"]["ring"], true);
    EXPECT_EQ(ring["focus"]["branch"], 1);

    const auto next = ReadJson(roost.dir() / "next.json");
    EXPECT_EQ(next["selected_branch"], 1);
    EXPECT_EQ(next["tutorial"]["hand"]["branch"], 3);
    EXPECT_EQ(next["focus"]["branch"], 3) << "the next step's branch takes the focus";

    EXPECT_NE(ReadJson(roost.dir() / "away.json")["focus"]["branch"], 3);
    EXPECT_EQ(ReadJson(roost.dir() / "back.json")["focus"]["branch"], 3);

    const auto moved = ReadJson(roost.dir() / "moved.json");
    EXPECT_TRUE(moved["selected_branch"].is_null());
    EXPECT_EQ(moved["branches"][3].size(), 3u) << "the run flew to branch 3";
}

}  // namespace
}  // namespace e2e
