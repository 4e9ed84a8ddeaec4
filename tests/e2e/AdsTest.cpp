// Ads against the real game, off-screen, on the simulated networks: the app-open ad ending the
// loading screen's wait, a paid extra branch through a rewarded ad the script finishes or
// closes, the interstitial frequency on the clock, and the ad commands' refusals.
#include <gtest/gtest.h>

#include <fstream>

#include "RoostProcess.h"

namespace e2e {
namespace {

TEST(AdsTest, AnAppOpenAdEndsTheLoadingWaitAndStaysOverTheGameUntilItCloses) {
    RoostProcess roost;
    ASSERT_EQ(roost.RunOnce().status, 0);  // a first run shows none
    // No "fill" is given, and the ad fills by default. Written after the first run, the file
    // affects only the scripted one.
    roost.Write("ad_sim.json", R"({"admob": {"app_open": {"show": "wait"}}})");
    const auto dump = roost.dir() / "d.json";
    // The second "expect ad" after 3 s shows that the ad does not go away by itself. The dump is
    // taken while it is up, and "expect no ad" after the close shows that no other ad takes its
    // place.
    const auto script = roost.Write("s.txt", "await active BtnPlay 5     # a returning player's lobby\n"
                                             "expect ad admob app_open\n"
                                             "wait 3\n"
                                             "expect ad admob app_open\n"
                                             "dump " + dump.string() + "\n"
                                             "ad close\n"
                                             "wait 0.5\n"
                                             "expect no ad\n"
                                             "quit\n");
    const ProcessResult run = roost.Headless("--script " + script.string());
    ASSERT_EQ(run.status, 0) << run.err;
    const auto ends = roost.LogLines("firebase_analytics", "loading_end");
    // The log covers both runs of this RoostProcess: ends[0] is the first run's, ends[1] the
    // scripted one's. Only the second had an app-open ad, so only that one is held to the time
    // limit.
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_LT(ends[1]["params"]["loading_time"]["value"].get<int>(), 7);
    const auto d = ReadJson(dump);
    ASSERT_TRUE(d.is_object());
    // The game scene is already running beneath the ad, so the loading screen did not wait for the
    // ad to close.
    EXPECT_EQ(d["scene"], "Game");
    EXPECT_EQ(d["ads"]["on_screen"]["format"], "app_open");
    // One close and one ad_open_show event: the ad was counted once, although it was up across
    // several script steps.
    EXPECT_EQ(roost.LogLines("admob", "closed").size(), 1u);
    EXPECT_EQ(roost.Events("ad_open_show").size(), 1u);
}

TEST(AdsTest, APaidExtraBranchComesWithAFinishedRewardedAdAndNotWithAClosedOne) {
    RoostProcess roost;
    roost.Write("remote_config.json", R"({"enable_gdpr": "false", "swap_branch_each_level": "false", "rate_show_inter_reward": "0",
                                          "level_start_check_internet": "50"})");
    roost.Write("ad_sim.json", R"({"admob": {"app_open": {"fill": "fail"}, "rewarded": {"show": "wait"}}})");
    // The dumps of the second process go into the first one's directory too, so roost has to stay
    // alive until they have been read at the end of the test.
    const auto before = roost.dir() / "before.json", paid = roost.dir() / "paid.json", closed = roost.dir() / "closed.json";
    // The last command is meant to be refused, and a refusal makes the whole run exit with 1. That
    // is why the full play below uses a process of its own.
    const auto script = roost.Write("s.txt", "await active BtnPause 15\n"
                                             "goto level 6\n"
                                             "wait 2\n"
                                             "tap BtnAddBranch      # the free one\n"
                                             "wait 2\n"
                                             "tap BtnAddBranch\n"
                                             "expect ad admob rewarded\n"
                                             "tap branch 0          # the ad covers the game\n");
    ProcessResult run = roost.Headless("--script " + script.string());
    EXPECT_EQ(run.status, 1);
    // The message names the script file and the line, here the eighth, where the tap on the branch
    // stands. Adding or removing a line above it changes this number.
    EXPECT_NE(run.err.find("s.txt:8: an admob rewarded ad is on screen; use ad finish, ad close or ad fail"), std::string::npos)
        << run.err;

    RoostProcess second;
    second.Write("remote_config.json", R"({"enable_gdpr": "false", "swap_branch_each_level": "false", "rate_show_inter_reward": "0",
                                           "level_start_check_internet": "50"})");
    second.Write("ad_sim.json", R"({"admob": {"app_open": {"fill": "fail"}, "rewarded": {"show": "wait"}}})");
    // "before" is dumped after the free branch, so the difference to "paid" is the paid one alone.
    // The fill is set to fail before the third ad is opened: that ad is already loaded and still
    // shows, but the reload after its close and the retry both fail. Only then does the tap with
    // the network off find nothing to show and open PopupAlert.
    const auto play = second.Write("s.txt", "await active BtnPause 15\n"
                                            "goto level 6\n"
                                            "wait 2\n"
                                            "tap BtnAddBranch      # the free one\n"
                                            "wait 2\n"
                                            "dump " + before.string() + "\n"
                                            "tap BtnAddBranch\n"
                                            "expect ad admob rewarded\n"
                                            "ad finish\n"
                                            "wait 2\n"
                                            "expect no ad\n"
                                            "dump " + paid.string() + "\n"
                                            "tap BtnAddBranch\n"
                                            "expect ad admob rewarded\n"
                                            "ad close\n"
                                            "wait 2\n"
                                            "dump " + closed.string() + "\n"
                                            "ad fill admob rewarded fail\n"
                                            "tap BtnAddBranch      # the button still works: the next ad\n"
                                            "expect ad admob rewarded\n"
                                            "ad close\n"
                                            "wait 2                # its reload fails twice: nothing is loaded\n"
                                            "network off\n"
                                            "tap BtnAddBranch\n"
                                            "expect no ad\n"
                                            "expect active PopupAlert\n"
                                            "quit\n");
    run = second.Headless("--script " + play.string());
    ASSERT_EQ(run.status, 0) << run.err;
    const auto b = ReadJson(before), p = ReadJson(paid), c = ReadJson(closed);
    ASSERT_TRUE(b.is_object() && p.is_object() && c.is_object());
    // The finished ad adds exactly one branch, and the closed one, checked next, adds none.
    EXPECT_EQ(p["branches"].size(), b["branches"].size() + 1);
    EXPECT_EQ(c["branches"].size(), p["branches"].size());
    const auto rewards = second.Events("ad_video_reward");
    // Three rewarded ads were shown, one finished and two closed, and only the finished one sends
    // the event.
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0]["ad_video_position"], "AddBranch");
    EXPECT_EQ(rewards[0]["ad_video_rewardType"], "Branch");
    // Without consent every request asks for non-personalised ads, the rewarded ones included.
    const auto loads = second.LogLines("admob", "load_request");
    // Keeps the loop below from passing on an empty log.
    ASSERT_FALSE(loads.empty());
    for (const auto& l : loads) EXPECT_EQ(l["params"]["extras"]["value"]["npa"], "1") << l.dump();
}

TEST(AdsTest, InterstitialsKeepTheirGapFromTheStartAndFromTheLastClose) {
    RoostProcess roost;
    // first_time_show_inter is 0, yet the first tap, about 8 s after the start, must still bring
    // no ad: the 30 s of inter_frequency count from the start as well.
    roost.Write("remote_config.json", R"({"enable_gdpr": "false", "inter_frequency": "30", "first_time_show_inter": "0",
                                          "show_inter_when_click_button": "true"})");
    roost.Write("ad_sim.json", R"({"admob": {"app_open": {"fill": "fail"}, "interstitial": {"show": "wait"}}})");
    // After the ad's close the awaits take 0.5 to 2.6 s, so "clock +27" lands between 27.5 and
    // 29.6 s, always short of 30. "clock +3" then brings it to at least 30.5 s. The refused tap in
    // between must not restart the gap, or the last ad would not show. The popup opens after a
    // refused tap too, so a missing ad never blocks the button.
    const auto script = roost.Write("s.txt", "await active BtnPause 15   # about 8 s after start\n"
                                             "tap BtnPause\n"
                                             "expect no ad\n"
                                             "expect active PopupPause  # the flow went on\n"
                                             "tap PopupPause/BtnClose\n"
                                             "await active BtnPause 5   # back 2 s after the popup closed\n"
                                             "clock +31\n"
                                             "tap BtnPause\n"
                                             "expect ad admob interstitial\n"
                                             "ad finish\n"
                                             "wait 0.5\n"
                                             "expect active PopupPause  # opened once the ad closed\n"
                                             "tap PopupPause/BtnClose\n"
                                             "await active BtnPause 5   # 0.5 to 2.6 s after the ad's close\n"
                                             "clock +27\n"
                                             "tap BtnPause\n"
                                             "expect no ad\n"
                                             "tap PopupPause/BtnClose\n"
                                             "await active BtnPause 5\n"
                                             "clock +3                  # past 30 s now\n"
                                             "tap BtnPause\n"
                                             "expect ad admob interstitial\n"
                                             "quit\n");
    const ProcessResult run = roost.Headless("--script " + script.string());
    ASSERT_EQ(run.status, 0) << run.err;
    // Two taps out of four bring an ad: the one after "clock +31" and the last one.
    EXPECT_EQ(roost.LogLines("admob", "shown").size(), 2u);
}

TEST(AdsTest, TheAdCommandsRefuseWhatTheyCannotDo) {
    // One script line and the start of the message it must produce; the text is searched for, so
    // the real message may be longer.
    struct Case {
        const char* line;
        const char* error;
    };
    // The cases cover a command with no ad to act on, unknown format and network names, bad
    // arguments, an unmet expectation and an unknown subcommand.
    const Case cases[] = {
        {"ad finish", "no ad is on screen"},
        {"ad fill admob video ok", "not an ad format: video"},
        {"ad fill google rewarded ok", "not a network: google"},
        {"ad fill max interstitial sometimes", "usage: ad fill NETWORK FORMAT ok|fail|SEQUENCE"},
        {"ad latency max interstitial -1", "usage: ad latency NETWORK FORMAT SECONDS"},
        {"expect ad admob interstitial", "expected an admob interstitial ad, but no ad is on screen"},
        {"ad dance", "usage: ad finish"},
    };
    // Each case needs its own process, because the first refused line already decides the run's
    // exit status.
    for (const auto& c : cases) {
        RoostProcess roost;
        const auto script = roost.Write("s.txt", std::string("wait 0.1\n") + c.line + "\nquit\n");
        const ProcessResult run = roost.Headless("--script " + script.string());
        EXPECT_EQ(run.status, 1) << c.line;
        EXPECT_NE(run.err.find(std::string("s.txt:2: ") + c.error), std::string::npos) << c.line << ": " << run.err;
    }
}

}  // namespace
}  // namespace e2e
