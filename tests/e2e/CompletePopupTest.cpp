// The level-complete popup through the real game: its moves line names each number (the
// shortest solution, and the player's own best from an earlier win of that level, never the
// win it is showing).
#include <gtest/gtest.h>

#include "RoostProcess.h"

namespace e2e {
namespace {

// Level 4 is won in 3 moves at best; the levels before it are never played here.
const char* kSeries = R"({"Series":[{"Rule":"classic"}],"Level":[
{"Lv":"1","B1":"0,0,1,1","B2":"1,1,0,0","B3":"x"},
{"Lv":"2","B1":"0,0,1,1","B2":"1,1,0,0","B3":"x"},
{"Lv":"3","B1":"0,0,1,1","B2":"1,1,0,0","B3":"x"},
{"Lv":"4","B1":"0,0,1,1","B2":"1,1,0,0","B3":"x"}]})";

TEST(CompletePopupTest, TheMovesLineSaysWhichNumberIsTheShortestAndWhichThePlayersBest) {
    RoostProcess roost;
    roost.KeepBranchOrder();
    roost.SetRemote("custom_classic_level", kSeries);
    const auto script = roost.Write("s.txt",
                                    "await active BtnPause 15\n"
                                    "goto level 4\n"
                                    "wait 3\n"
                                    "solve\n"
                                    "await active BtnContinue 10\n"
                                    "expect text PopupComplete/Par \"3 moves \u2014 shortest 3\"\n"
                                    "tap BtnContinue\nwait 1\n"
                                    "goto level 4\n"
                                    "wait 3\n"
                                    // A move taken back first: the undo takes no move back.
                                    "tap branch 0\ntap branch 2\nwait 2\n"
                                    "tap BtnUndo\nwait 2\n"
                                    "solve\n"
                                    "await active BtnContinue 10\n"
                                    "expect text PopupComplete/Par \"4 moves \u2014 shortest 3 \u2014 your best 3\"\n"
                                    "tap BtnContinue\nwait 1\n"
                                    "goto level 4\n"
                                    "wait 3\n"
                                    "solve\n"
                                    "await active BtnContinue 10\n"
                                    // The record still says 3: this win ties it.
                                    "expect text PopupComplete/Par \"3 moves \u2014 shortest 3 \u2014 your best 3\"\n"
                                    "quit\n");
    const auto r = roost.Headless("--script '" + script.string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
}

}  // namespace
}  // namespace e2e
