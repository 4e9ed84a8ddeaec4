// The ad rules against the real game, off-screen, on the simulated networks: the app-open ad's
// unit slots, expiry and frequency and its silence after the game's own ads; the branch-selection
// interstitial's gates and view milestone; the revenue event; a rewarded request a win forgets.
#include <gtest/gtest.h>

#include <fstream>

#include "RoostProcess.h"

namespace fs = std::filesystem;

namespace e2e {
namespace {

// Returns the unit ids of the logged lines for one ad format, in log order. Callers can therefore
// compare the order of the slots tried as well as their number. A matching line must hold its unit
// id as a string, or get<std::string>() throws.
std::vector<std::string> UnitIds(const std::vector<engine::Json>& lines, const std::string& format) {
    std::vector<std::string> ids;
    for (const auto& l : lines)
        if (l["params"]["format"]["value"] == format) ids.push_back(l["params"]["unit_id"]["value"].get<std::string>());
    return ids;
}

TEST(AdPolicyTest, AppOpenAdsLoadFromTheSlotThatFilledAndAnAdHeldFourHoursIsReplacedNotShown) {
    RoostProcess roost;
    // This run comes before ad_sim.json is written, so the fill sequence below is still untouched
    // when the scripted run starts.
    ASSERT_EQ(roost.RunOnce().status, 0);  // app-open ads start with the second run
    // The fill results are taken one per request, and the last one goes on applying: requests 1
    // and 2 fail, 3 fills, and so do 4 and 5 later in the script. With "show" set to "wait" an ad
    // stays up until the script closes it.
    roost.Write("ad_sim.json", R"({"admob": {"app_open": {"fill": "fail,fail,ok", "show": "wait"}}})");
    const auto first = roost.dir() / "first.json";
    // The jump of 14460 s is 4 * 3600 + 60, just past the four hours. Two returns are needed: the
    // first finds the held ad expired and only starts a load, "wait 1" lets that load finish, and
    // the second shows the result. The dump has to come before "ad close", while the loading
    // screen's ad is still up.
    const auto script = roost.Write("s.txt", "await active BtnPlay 15    # a returning player's lobby\n"
                                             "expect ad admob app_open   # the loading screen showed the third slot's ad\n"
                                             "dump " + first.string() + "\n"
                                             "ad close\n"
                                             "wait 1                     # its successor loads and is held\n"
                                             "clock +14460               # four hours and a minute later\n"
                                             "background\n"
                                             "foreground\n"
                                             "wait 1\n"
                                             "expect no ad               # expired: a new load instead\n"
                                             "background\n"
                                             "foreground\n"
                                             "wait 0.2\n"
                                             "expect ad admob app_open   # the fresh one\n"
                                             "quit\n");
    const ProcessResult run = roost.Headless("--script " + script.string());
    // A failed expect or await in the script ends the run with a nonzero status, so this one check
    // covers each step above; run.err names the script line.
    ASSERT_EQ(run.status, 0) << run.err;
    const auto d = ReadJson(first);
    // Stops here if the dump is not a JSON object, before anything is looked up in it.
    ASSERT_TRUE(d.is_object());
    EXPECT_EQ(d["ads"]["on_screen"]["unit_id"], "roost-admob-android-app-open-3");
    // Slots 1 and 2 fail, 3 fills; every later load starts from slot 3: after the close and at
    // the expired return.
    const std::vector<std::string> expected = {"roost-admob-android-app-open-1", "roost-admob-android-app-open-2",
                                               "roost-admob-android-app-open-3", "roost-admob-android-app-open-3",
                                               "roost-admob-android-app-open-3"};
    // Comparing the whole list also rules out a sixth request: the last return shows the ad
    // already held, and the script quits without closing it, so no successor is asked for.
    EXPECT_EQ(UnitIds(roost.LogLines("admob", "load_request"), "app_open"), expected);
    // The two are the loading screen's ad and the fresh one. The ad that expired while held is not
    // among them.
    EXPECT_EQ(UnitIds(roost.LogLines("admob", "shown"), "app_open").size(), 2u);
}

TEST(AdPolicyTest, ReturnsFromTheBackgroundShowAnAppOpenAdAtMostEvery30sAndNoneAfterAnInterstitial) {
    RoostProcess roost;
    ASSERT_EQ(roost.RunOnce().status, 0);  // app-open ads start with the second run
    // With both interstitial times at 0 and the button switch on, the later tap on BtnPause gets
    // its interstitial at once. The 30 s limit applies to app-open ads alone.
    roost.Write("remote_config.json", R"({"open_ads_frequency": "30", "inter_frequency": "0", "first_time_show_inter": "0",
                                          "show_inter_when_click_button": "true", "enable_gdpr": "false"})");
    // App-open loads fail at first so that no ad shows during loading and the 30 s are measured
    // from an ad the script controls. The odd revenue figure uses all six decimals, so a rounded
    // or wrongly scaled value would show up in the checks below.
    roost.Write("ad_sim.json", R"({"admob": {"app_open": {"fill": "fail", "show": "wait"},
                                             "interstitial": {"show": "wait", "revenue_micros": 123457}}})");
    // The refused return comes 1 + 10 + 0.2 = 11.2 s after the close, and the next one at least 21
    // s later, at about 32 s. Before the interstitial the clock moves 31 s on again, so the 30 s
    // limit is already over when it closes. The missing ad at that point is thus due to the
    // interstitial itself, and the last return, which does show one, proves that an ad was held
    // and allowed.
    const auto script = roost.Write("s.txt", "await active BtnPlay 15    # all three slots failed while loading\n"
                                             "goto level 1\n"
                                             "await active BtnPause 5\n"
                                             "ad fill admob app_open ok\n"
                                             "background\n"
                                             "foreground                 # nothing held: this return starts a load\n"
                                             "wait 1\n"
                                             "expect no ad\n"
                                             "background\n"
                                             "foreground\n"
                                             "wait 0.2\n"
                                             "expect ad admob app_open\n"
                                             "ad close\n"
                                             "wait 1\n"
                                             "clock +10\n"
                                             "background\n"
                                             "foreground\n"
                                             "wait 0.2\n"
                                             "expect no ad               # about 11 s after the last one\n"
                                             "clock +21\n"
                                             "background\n"
                                             "foreground\n"
                                             "wait 0.2\n"
                                             "expect ad admob app_open   # past 30 s\n"
                                             "ad close\n"
                                             "wait 1\n"
                                             "clock +31\n"
                                             "tap BtnPause\n"
                                             "expect ad admob interstitial\n"
                                             "ad finish\n"
                                             "wait 1\n"
                                             "expect no ad               # the interstitial's own return shows nothing\n"
                                             "expect active PopupPause\n"
                                             "background\n"
                                             "foreground\n"
                                             "wait 0.2\n"
                                             "expect ad admob app_open   # but the next return may\n"
                                             "quit\n");
    const ProcessResult run = roost.Headless("--script " + script.string());
    ASSERT_EQ(run.status, 0) << run.err;
    // One for each "expect ad admob app_open" in the script: the first return with an ad held, the
    // one past 30 s, and the one after the interstitial's own.
    EXPECT_EQ(UnitIds(roost.LogLines("admob", "shown"), "app_open").size(), 3u);

    // Every AdMob revenue event (banner, app-open, interstitial) carries all six parameters with
    // their types; the interstitial's values are exact.
    const auto paid = roost.LogLines("firebase_analytics", "paid_ad_impression");
    // An empty list would let the loop below pass without checking a single event.
    ASSERT_FALSE(paid.empty());
    int interstitials = 0;
    for (const auto& line : paid) {
        const auto& p = line["params"];
        // Two numbers and the four strings named below make six, so an extra parameter fails here
        // just as a missing one does.
        ASSERT_EQ(p.size(), 6u) << line.dump();
        EXPECT_EQ(p["valuemicros"]["type"], "int") << line.dump();
        EXPECT_EQ(p["value"]["type"], "real") << line.dump();
        for (const char* name : {"currency", "precision", "adunitid", "network"}) {
            EXPECT_EQ(p[name]["type"], "string") << name << ": " << line.dump();
            EXPECT_FALSE(p[name]["value"].get<std::string>().empty()) << name << ": " << line.dump();
        }
        // Only the interstitial's revenue is fixed in ad_sim.json, so other ad units are checked
        // for types and non-empty strings but not for amounts.
        if (p["adunitid"]["value"] != "roost-admob-android-interstitial") continue;
        ++interstitials;
        EXPECT_EQ(p["valuemicros"]["value"], 123457);
        // The same amount in whole currency units: 123457 / 1,000,000 = 0.123457. EXPECT_DOUBLE_EQ
        // allows the tiny rounding error of the division.
        EXPECT_DOUBLE_EQ(p["value"]["value"].get<double>(), 0.123457);
        EXPECT_EQ(p["currency"]["value"], "USD");
        EXPECT_EQ(p["precision"]["value"], "Estimated");
    }
    // Proves that the exact checks inside the loop really ran, and that one interstitial reported
    // its revenue once, not twice.
    EXPECT_EQ(interstitials, 1);
}

TEST(AdPolicyTest, TheBranchSelectionInterstitialWaitsForItsDelayAndLevelAndItsFifthViewIsAMilestone) {
    RoostProcess roost;
    // time_config is a JSON text inside a JSON string, hence the escaped quotes. With
    // inter_frequency at 0 the five interstitials further down can follow each other about a
    // second apart, leaving only the delay and the level as gates.
    roost.Write("remote_config.json", R"({"enable_time": "true", "time_config": "{\"0\":60,\"3\":5}",
                                          "inter_frequency": "0", "first_time_show_inter": "0",
                                          "swap_branch_each_level": "false", "level_start_check_internet": "50",
                                          "enable_gdpr": "false"})");
    // The app-open fills fail so that no such ad covers the game when the script taps. The
    // interstitial tested here comes from MAX, not from AdMob.
    roost.Write("ad_sim.json", R"({"admob": {"app_open": {"fill": "fail"}}, "max": {"interstitial": {"show": "wait"}}})");
    // Each refusal has just one gate shut: first the level is high enough but the delay is not
    // over, then the delay is over but the level is 4. After the return to level 5 the clock is
    // not moved again, so the loop also shows that changing levels does not restart the delay.
    std::string lines = "await active BtnPause 15\n"
                        "goto level 5\n"
                        "wait 2\n"
                        "tap branch 0\n"
                        "expect no ad         # level 5, but not yet 60 s after the game scene started\n"
                        "tap branch 0\n"
                        "goto level 4\n"
                        "wait 2\n"
                        "clock +61\n"
                        "wait 0.2\n"
                        "tap branch 0\n"
                        "expect no ad         # past the delay, but below level 5\n"
                        "tap branch 0\n"
                        "goto level 5\n"
                        "wait 2\n";
    // Each pass taps the branch twice, and only the first tap brings an ad. If the closing tap
    // brought one too, it would stay on screen and the next pass's tap would be refused.
    for (int i = 0; i < 5; ++i)
        lines += "tap branch 0\n"
                 "expect ad max interstitial\n"
                 "ad finish\n"
                 "wait 1\n"
                 "tap branch 0\n";
    lines += "quit\n";
    const auto script = roost.Write("s.txt", lines);
    const ProcessResult run = roost.Headless("--script " + script.string());
    ASSERT_EQ(run.status, 0) << run.err;
    // One per pass of the loop, which leaves none for the four taps made while a gate was shut.
    EXPECT_EQ(roost.LogLines("applovin_max", "shown").size(), 5u);
    // The event comes with the fifth view and is sent once.
    EXPECT_EQ(roost.Events("campaign_ad_inter_view_5").size(), 1u);
    // MAX interstitials count toward no total milestone.
    EXPECT_TRUE(roost.Events("campaign_ad_total_view_5").empty());
}

TEST(AdPolicyTest, ARewardedRequestStillWaitingForItsLoadWhenTheLevelIsWonShowsNothingLater) {
    RoostProcess roost;
    roost.Write("remote_config.json", R"({"swap_branch_each_level": "false", "rate_show_inter_reward": "0",
                                          "level_start_check_internet": "50", "enable_gdpr": "false"})");
    // Failing fills leave nothing loaded when the game scene opens, which is what makes the later
    // request wait. "show" is "wait" so that an ad shown by mistake would still be up for "expect
    // no ad" to find.
    roost.Write("ad_sim.json", R"({"admob": {"app_open": {"fill": "fail"}, "rewarded": {"fill": "fail", "show": "wait"}}})");
    const auto pending = roost.dir() / "pending.json", won = roost.dir() / "won.json", later = roost.dir() / "later.json";
    // The fill result and the latency must be set before the second tap on BtnAddBranch, because
    // that tap starts the load. The load then takes 24 s, and the wait of 26 s after the win
    // outlasts it however quickly the level was solved.
    const auto script = roost.Write("s.txt", "await active BtnPause 15   # the first rewarded load and its retry failed\n"
                                             "goto level 6\n"
                                             "wait 2\n"
                                             "tap BtnAddBranch           # the free one\n"
                                             "wait 2\n"
                                             "ad fill admob rewarded ok\n"
                                             "ad latency admob rewarded 24  # longer than the level's solution takes\n"
                                             "tap BtnAddBranch           # nothing loaded: the request waits\n"
                                             "dump " + pending.string() + "\n"
                                             "solve\n"
                                             "dump " + won.string() + "\n"
                                             "wait 26                    # the load arrives after the win\n"
                                             "expect no ad\n"
                                             "dump " + later.string() + "\n"
                                             "quit\n");
    const ProcessResult run = roost.Headless("--script " + script.string());
    ASSERT_EQ(run.status, 0) << run.err;
    const auto p = ReadJson(pending), w = ReadJson(won), l = ReadJson(later);
    ASSERT_TRUE(p.is_object() && w.is_object() && l.is_object());
    // The starting condition of the test: unless a request is really waiting here, its absence
    // after the win would prove nothing.
    EXPECT_TRUE(p["ads"]["rewarded_request_pending"].get<bool>());
    // Won before the load arrived, so the later load is the one being tested.
    EXPECT_EQ(w["hud"], "win");
    EXPECT_FALSE(w["ads"]["loaded"]["admob"]["rewarded"].get<bool>());
    // The request is dropped at the win itself, while the load is still under way, and not when
    // the ad arrives.
    EXPECT_FALSE(w["ads"]["rewarded_request_pending"].get<bool>());
    // The ad did arrive in the end, so the empty "shown" log below means it was held back, not
    // that there was nothing to show.
    EXPECT_TRUE(l["ads"]["loaded"]["admob"]["rewarded"].get<bool>());
    EXPECT_TRUE(roost.LogLines("admob", "shown").empty());
    EXPECT_TRUE(roost.Events("ad_video_reward").empty());
    // Forgotten quietly: the win is not a failure to tell the player about.
    for (const auto& popup : l["popups"]) EXPECT_NE(popup, "PopupAlert");
}

TEST(AdPolicyTest, WithAdsSwitchedOffInThePackagedSwitchesNoNetworkIsAskedAnything) {
    // The same run on the packaged resources, but for one switch in ConfigGame.json.
    for (const bool enabled : {true, false}) {
        SCOPED_TRACE(enabled ? "ads on" : "ads off");
        // A new process and directory for each pass keep the first pass's log lines out of the
        // second's counts.
        RoostProcess roost;
        const fs::path assets = roost.dir() / "assets";
        fs::create_directory(assets);
        // Links every packaged entry except the one file that is rewritten, so the real
        // ConfigGame.json stays untouched. ROOST_ASSETS_DIR has to be an absolute path, since a
        // relative link target is resolved from the directory holding the link. On POSIX systems
        // create_directory_symlink links plain files as well.
        for (const auto& entry : fs::directory_iterator(ROOST_ASSETS_DIR))
            if (entry.path().filename() != "ConfigGame.json") fs::create_directory_symlink(entry.path(), assets / entry.path().filename());
        std::ifstream in(fs::path(ROOST_ASSETS_DIR) / "ConfigGame.json");
        auto config = engine::Json::parse(in);
        // Makes sure the switch exists and is on as packaged; the "ads on" pass then runs with the
        // shipped value.
        ASSERT_TRUE(config["EnableAds"].get<bool>());
        config["EnableAds"] = enabled;
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the game is started.
        std::ofstream(assets / "ConfigGame.json") << config.dump();

        roost.Write("ad_sim.json", "{}");  // every format fills, the app-open ad included
        // These settings open the interstitial's other gates, so that the branch and button taps
        // below are real occasions for an ad.
        roost.SetRemote("show_inter_when_click_button", "true");
        roost.SetRemote("inter_frequency", "0");
        roost.SetRemote("first_time_show_inter", "0");
        roost.SetRemote("enable_time", "true");
        roost.SetRemote("time_config", "{}");
        roost.KeepBranchOrder();
        // The script has no "expect ad" lines because it must succeed in both passes; the
        // difference is looked for only in the logs.
        const auto script = roost.Write("s.txt", "await active BtnPause 15\n"
                                                 "wait 3\n"
                                                 "background\n"
                                                 "foreground\n"
                                                 "wait 3\n"
                                                 "tap branch 0       # a branch selection may ask for an interstitial\n"
                                                 "wait 3\n"
                                                 "tap BtnPause       # so may a button\n"
                                                 "await active PopupPause 5\n"
                                                 "quit\n");
        const ProcessResult run = roost.Headless("--assets " + assets.string() + " --script " + script.string());
        ASSERT_EQ(run.status, 0) << run.err;
        for (const char* service : {"admob", "applovin_max"}) {
            // With ads on the log must not be empty (false == false), with ads off it must be
            // (true == true). Checking init_request too means that a network is not even started,
            // let alone asked for an ad.
            EXPECT_EQ(roost.LogLines(service, "init_request").empty(), !enabled) << service;
            EXPECT_EQ(roost.LogLines(service, "load_request").empty(), !enabled) << service;
        }
    }
}

}  // namespace
}  // namespace e2e
