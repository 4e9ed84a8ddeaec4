// A new player's first runs against the real game, off-screen, on a fresh data folder: the
// consent answer before every ad, no app-open ad on the first run, Not now asked again, the
// privacy choices in Settings; Return on every dialog; the alert above the dialog that asked
// for it; a watched reward waiting for Continue; one interruption per break; the README's
// first-run example.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "RoostProcess.h"

namespace fs = std::filesystem;

namespace e2e {
namespace {

// Matches on the service alone, so any line from either network counts: a consent call or a load
// request as much as an ad on screen. The checks for silence before the answer depend on that
// breadth.
bool IsAdNetwork(const engine::Json& line) { return line["service"] == "admob" || line["service"] == "applovin_max"; }

// The index of the first line of that event, or -1.
long FirstLine(const std::vector<engine::Json>& lines, const std::string& event, std::size_t from = 0) {
    // The search includes `from` itself. Runs on the same folder share one log, so a caller passes
    // the line count of the earlier run to skip its events.
    for (std::size_t i = from; i < lines.size(); ++i)
        if (lines[i]["service"] == "firebase_analytics" && lines[i]["event"] == event) return static_cast<long>(i);
    // -1 sorts below every real index, so the callers' ASSERT_GE and ASSERT_GT checks catch a
    // missing event as well as a wrong order. Check the result before using it as an index or as
    // the next `from`.
    return -1;
}

// Tells only whether the popup is listed, not where. Stacking order has to be checked on the array
// itself.
bool HasPopup(const engine::Json& dump, const std::string& name) {
    for (const auto& p : dump["popups"])
        if (p == name) return true;
    return false;
}

// Each answer gets its own process and folder. The script holds the dialog open, dumps the state,
// answers and then goes through the background; the log is judged only after the process has
// ended.
TEST(FirstSessionTest, NoAdIsAskedForBeforeTheConsentAnswerAndAFirstRunShowsNoAppOpenAd) {
    struct Case {
        const char* answer;       // the script's answer to the dialog
        const char* event;        // what it logs
        // Serves two checks: the "npa" extra must be missing from the load requests exactly when
        // this is true, and the stored IsAcceptGDPR must equal it.
        bool personalised;        // the ad requests after it
    };
    const Case cases[] = {
        {"key Return", "general_accept_gdpr", true},  // Return presses Accept
        {"tap BtnNotNow", "general_decline_gdpr", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // Created inside the loop because the checks read the whole log from index 0 and expect a
        // single loading_end. A shared folder would mix in the lines of the previous case, and its
        // second run would no longer be a first one.
        RoostProcess roost;
        roost.SetRemote("enable_gdpr", "true");
        // Every format would fill at once: only the rules keep ads away.
        roost.Write("ad_sim.json", R"({"admob": {"app_open": {"fill": "ok", "show": "wait"}}})");
        const auto held = roost.dir() / "held.json";
        // The dump comes before the answer, so held.json describes the screen while the question
        // is still open. The answer is spliced in as a script line of its own, and each `expect`
        // after it can fail the run.
        const auto script = roost.Write("s.txt", "await active BtnAccpet 15\n"
                                                 "wait 8                  # far past the old 7 s app-open wait\n"
                                                 "key Escape              # no close: it stays\n"
                                                 "expect active PopupGDPR\n"
                                                 "dump " + held.string() + "\n" +
                                                 c.answer + "\n"
                                                 "expect inactive PopupGDPR\n"
                                                 "wait 3\n"
                                                 "expect no ad\n"
                                                 "background\n"
                                                 "foreground\n"
                                                 "wait 1\n"
                                                 "expect no ad            # and none on a return either\n"
                                                 "quit\n");
        // A script line that cannot be done ends the process with a non-zero status and its line
        // number in `err`, so this one assertion covers every `expect` above. The dump is read
        // only afterwards, since a script that stopped early may not have written it.
        const ProcessResult run = roost.Headless("--script " + script.string());
        ASSERT_EQ(run.status, 0) << run.err;
        const auto h = ReadJson(held);
        ASSERT_TRUE(h.is_object());
        // By the time of the dump the dialog has stood for at least 8 seconds, long enough for a
        // banner or full-screen ad that ignored the question to appear.
        EXPECT_EQ(h["ads"]["banner_visible"], false);
        EXPECT_TRUE(h["ads"]["on_screen"].is_null());

        const auto lines = roost.LogLines();
        const long answer = FirstLine(lines, c.event);
        ASSERT_GE(answer, 0) << "the answer was not logged";
        // The script's `expect no ad` looks at single moments; this loop covers the whole stretch
        // up to the answer, including requests that never reached the screen.
        for (long i = 0; i < answer; ++i) EXPECT_FALSE(IsAdNetwork(lines[i])) << "before the answer: " << lines[i].dump();
        // The ads started after it, as they would have without the question.
        const auto loads = roost.LogLines("admob", "load_request");
        // An empty list would let the loop below pass without checking anything, and would also
        // hide ads that never started after the answer.
        ASSERT_FALSE(loads.empty());
        for (const auto& l : loads) {
            EXPECT_NE(l["params"]["format"]["value"], "app_open") << "an app-open load on a first run";
            // Both directions are tested: after Accept the extra must be absent, after Not now it
            // must be present. A build that always or never sent it would fail one of the two
            // cases.
            EXPECT_EQ(l["params"]["extras"]["value"].contains("npa"), !c.personalised) << l.dump();
        }
        // The loading screen did not wait 7 s for an app-open ad it could not ask for.
        const auto ends = roost.LogLines("firebase_analytics", "loading_end");
        ASSERT_EQ(ends.size(), 1u);
        // The bound leaves some room for a slow start but stays well under 7, so a loading screen
        // that sat out the app-open wait fails here.
        EXPECT_LE(ends[0]["params"]["loading_time"]["value"].get<int>(), 2);
        EXPECT_EQ(roost.Record("UserData")["IsAcceptGDPR"], c.personalised);
    }
}

// Both scripts run on one RoostProcess, so the second start finds the stored refusal of the first.
// The answers in order are Not now, then in the second run Not now, Accept, Not now.
TEST(FirstSessionTest, NotNowAsksAgainOnTheNextRunAndSettingsOpenTheChoicesAgain) {
    RoostProcess roost;
    roost.SetRemote("enable_gdpr", "true");
    const auto first = roost.Write("first.txt", "await active BtnNotNow 15\ntap BtnNotNow\nwait 2\nquit\n");
    ProcessResult run = roost.Headless("--script " + first.string());
    ASSERT_EQ(run.status, 0) << run.err;
    // Taken between the runs, this count is the index of the second run's first log line. It must
    // stay ahead of the second Headless call.
    const std::size_t firstRunLines = roost.LogLines().size();

    // The second run asks again before any ad, and its requests stay non-personalised.
    const auto second = roost.Write("second.txt", "await active PopupGDPR 15\n"
                                                  "tap BtnNotNow\n"
                                                  "wait 2\n"
                                                  "tap BtnSettings\n"
                                                  "tap BtnPrivacyChoices\n"
                                                  "expect active PopupGDPR   # over Settings\n"
                                                  "tap BtnAccpet\n"
                                                  "expect inactive PopupGDPR\n"
                                                  "expect active PopupSetting\n"
                                                  "wait 1\n"
                                                  "tap BtnPrivacyChoices\n"
                                                  "tap BtnNotNow             # taken back\n"
                                                  "wait 1\n"
                                                  "quit\n");
    run = roost.Headless("--script " + second.string());
    ASSERT_EQ(run.status, 0) << run.err;
    const auto lines = roost.LogLines();
    // Without the offset this would find the first run's refusal, and every later order check
    // would be measured from the wrong line.
    const long declined = FirstLine(lines, "general_decline_gdpr", firstRunLines);
    const long accepted = FirstLine(lines, "general_accept_gdpr", firstRunLines);
    ASSERT_GE(declined, 0);
    ASSERT_GT(accepted, declined);
    // Starting at `accepted` skips the refusal made at start-up. The line at that index is the
    // accept event itself, so a match is strictly later, and the assertion below also catches -1.
    const long withdrawn = FirstLine(lines, "general_decline_gdpr", accepted);
    ASSERT_GT(withdrawn, accepted);
    bool appOpenAsked = false;
    for (long i = static_cast<long>(firstRunLines); i < static_cast<long>(lines.size()); ++i) {
        const auto& l = lines[i];
        if (!IsAdNetwork(l)) continue;
        EXPECT_GT(i, declined) << "before the answer: " << l.dump();
        // The order check above holds for both networks; the extras and the app-open format are
        // looked at only on admob load requests.
        if (l["event"] == "load_request" && l["service"] == "admob") {
            // Personalised only between Accept and the withdrawal.
            const bool personalised = i > accepted && i < withdrawn;
            EXPECT_EQ(l["params"]["extras"]["value"].contains("npa"), !personalised) << l.dump();
            appOpenAsked = appOpenAsked || l["params"]["format"]["value"] == "app_open";
        }
    }
    EXPECT_TRUE(appOpenAsked) << "from the second run on app-open ads load again";
    // Every network heard each answer: the last word is no consent.
    const auto consent = roost.LogLines("admob", "consent");
    ASSERT_FALSE(consent.empty());
    // The log holds the consent lines of both runs, so the last one belongs to the final Not now
    // in Settings. The assertion before it keeps back() off an empty array.
    EXPECT_EQ(consent.back()["params"]["value"]["value"], "DENIED");
    EXPECT_EQ(roost.Record("UserData")["IsAcceptGDPR"], false);
    // Asked at the start of both runs.
    EXPECT_EQ(roost.LogLines("firebase_analytics", "general_decline_gdpr").size(), 3u);
}

// Return presses the main button of the dialog on top, never one that loses progress, and
// nothing where a dialog has none. (The consent dialog's row is the first test's; the loading
// popup has no button at all.)
TEST(FirstSessionTest, ReturnPressesTheMainButtonOfEveryDialog) {
    // The await makes sure the level is up before a row taps or solves anything.
    const std::string level4 = "goto level 4\nawait active BtnPause 5\n";
    const std::string win = "solve\nawait active PopupComplete 10\n";
    struct Case {
        const char* dialog;
        std::string open;    // script lines that bring the dialog up
        std::string check;   // script lines after `key Return`
        std::string remote;  // an extra remote value, "key=value"
        bool debugSwitch = false;
    };
    // Each `open` must leave its dialog showing, because the shared script expects it and presses
    // Return straight afterwards. PopupUpdateNewVersion needs no lines: its remote version value
    // brings it up. For PopupSetting and PopupShop the check is that the dialog is still there,
    // which is how "Return does nothing" is proved.
    const Case cases[] = {
        {"PopupPause", level4 + "tap BtnPause\n",
         "expect inactive PopupPause\nexpect inactive BtnPlay   # Resume: still in the level\n"
         "expect text LevelTitle \"LEVEL 4\"\n"},
        {"PopupComplete", level4 + win,
         "expect active PopupComplete   # Continue is not shown yet: nothing\n"
         "expect text LevelTitle \"LEVEL 4\"\n"
         "await active BtnContinue 3\nkey Return\nwait 0.5\nexpect inactive PopupComplete\n"
         "expect text LevelTitle \"LEVEL 5\"\n"},
        {"PopupNoInternet", "goto level 5\nnetwork off\nawait active PopupNoInternet 1\nnetwork on\n",
         "wait 1\nexpect inactive PopupNoInternet\n"},
        {"PopupAlert", level4 + win + "network off\ntap BtnMoreGem\n",
         "expect inactive PopupAlert\nexpect active PopupComplete\n"},
        {"PopupRate", "goto level 6\n" + win + "await active BtnContinue 3\ntap BtnContinue\nawait active PopupRate 3\n",
         "expect inactive PopupRate\n"},
        {"PopupChallengeMode", "goto level 15\nawait active PopupChallengeMode 2\n",
         "expect inactive PopupChallengeMode\nexpect text LevelMode \"Challenge\"\n"},
        {"PopupUpdateNewVersion", "", "expect active PopupUpdateNewVersion   # it stays; the store opened\n",
         "latest_version_code=999999"},
        {"PopupDebug", "tap BtnDebug\ntype InputLevel 12\n",
         "expect inactive PopupDebug\nexpect text LevelTitle \"LEVEL 12\"\n", "", true},
        {"PopupSetting", "tap BtnPause\ntap BtnHome\ntap BtnSettings\n",
         "expect active PopupSetting   # no main button: nothing\n"},
        {"PopupShop", "tap BtnShop\n", "expect active PopupShop   # no main button: nothing\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        RoostProcess roost;
        roost.KeepBranchOrder();
        // The PopupNoInternet row goes to level 5 to meet this value, while the PopupAlert row
        // drops the network on level 4, below it. Changing the number means changing the levels in
        // those rows.
        roost.SetRemote("level_start_check_internet", "5");
        roost.SetRemote("check_only_internet_reach_ability", "true");
        // Splits at the first '='. For "latest_version_code=999999" that is index 19, giving the
        // key from the first 19 characters and the value "999999" from index 20. Rows without an
        // extra value hold an empty string, find no '=' and skip this.
        if (const auto eq = c.remote.find('='); eq != std::string::npos)
            roost.SetRemote(c.remote.substr(0, eq), c.remote.substr(eq + 1));
        // The failing app-open ad keeps the start clear for the script. The failing rewarded ad,
        // together with `network off`, leaves BtnMoreGem without a video, which is what raises
        // PopupAlert.
        roost.Write("ad_sim.json", R"({"admob": {"app_open": {"fill": "fail"}, "rewarded": {"fill": "fail"}}})");
        // Stays empty for the rows that use the packaged assets. When set it ends in a space, so
        // it can be put directly in front of --script.
        std::string assetsOption;
        if (c.debugSwitch) {
            // The debug button, switched on in the integration settings as an operator would.
            const fs::path assets = roost.dir() / "assets";
            // The private assets folder links to every packaged entry except the settings file,
            // which is written as a real file. Were that one linked too, the write below would go
            // through the link and change the packaged settings for every other test.
            fs::create_directory(assets);
            const std::string settingsName = "IntegrationSettings.ISSettings.json";
            for (const auto& entry : fs::directory_iterator(ROOST_ASSETS_DIR))
                if (entry.path().filename() != settingsName)
                    fs::create_directory_symlink(entry.path(), assets / entry.path().filename());
            auto settings = ReadJson(fs::path(ROOST_ASSETS_DIR) / settingsName);
            settings["_Debugging"]["_EnableDebug"] = true;
            settings["_Debugging"]["_EnableButtonDebug"] = true;
            // The temporary stream is closed at the end of this statement, so the file is complete
            // before the process starts.
            std::ofstream(assets / settingsName) << settings.dump(2);
            assetsOption = "--assets " + assets.string() + " ";
        }
        // Every row shares this frame: wait for the level, open the dialog, confirm it is up,
        // press Return, check. The expectation before the key matters, since otherwise "inactive"
        // checks would pass for a dialog that never opened.
        const auto script = roost.Write("s.txt", "await active BtnPause 15\n" + c.open + "expect active " + c.dialog +
                                                     "\nkey Return\n" + c.check + "quit\n");
        const ProcessResult run = roost.Headless(assetsOption + "--script " + script.string());
        // EXPECT instead of ASSERT lets the remaining dialogs run when one fails; SCOPED_TRACE
        // names the row.
        EXPECT_EQ(run.status, 0) << run.err;
        // The dialog closing would look the same if Return had merely dismissed it. The single
        // rate_submit event shows the rating was sent.
        if (std::string(c.dialog) == "PopupRate") EXPECT_EQ(roost.LogLines("firebase_analytics", "rate_submit").size(), 1u);
        // This dialog stays open, so the script cannot tell a working Return from an ignored one.
        // The logged open_url is the evidence that the button was pressed, and pressed once.
        if (std::string(c.dialog) == "PopupUpdateNewVersion") {
            const auto opened = roost.LogLines("system", "open_url");
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_EQ(opened[0]["url"], "https://roost.example/store/com.roost.birdsort");
        }
    }
}

// The order is proved twice: the tap on PopupAlert/BtnOk has to get through, and the dump has to
// list the alert last.
TEST(FirstSessionTest, AnAlertAskedForByTheCompletePopupShowsAboveIt) {
    RoostProcess roost;
    roost.KeepBranchOrder();
    // The network stays off while Continue moves on to level 5. The value 5 used in the test above
    // would apply to that level; 50 keeps it out of the way.
    roost.SetRemote("level_start_check_internet", "50");
    roost.Write("ad_sim.json", R"({"admob": {"app_open": {"fill": "fail"}, "rewarded": {"fill": "fail"}}})");
    const auto shown = roost.dir() / "shown.json";
    const auto script = roost.Write("s.txt", "await active BtnPause 15\n"
                                             "goto level 4\n"
                                             "solve\n"
                                             "await active PopupComplete 10\n"
                                             "network off\n"
                                             "tap BtnMoreGem              # no video and no network\n"
                                             "dump " + shown.string() + "\n"
                                             "tap PopupAlert/BtnOk        # a finger reaches it: it is on top\n"
                                             "expect inactive PopupAlert\n"
                                             "expect active PopupComplete\n"
                                             "await active BtnContinue 3\n"
                                             "tap BtnContinue\n"
                                             "wait 1\n"
                                             "expect inactive PopupAlert  # nothing left over the next level\n"
                                             "quit\n");
    const ProcessResult run = roost.Headless("--script " + script.string());
    ASSERT_EQ(run.status, 0) << run.err;
    const auto d = ReadJson(shown);
    ASSERT_TRUE(d.is_object());
    // Drawn in the controller's order: the alert comes after the popup it answers.
    ASSERT_TRUE(HasPopup(d, "PopupComplete") && HasPopup(d, "PopupAlert")) << d["popups"];
    // back() only means something because the assertion before it has shown that both popups are
    // listed.
    EXPECT_EQ(d["popups"].back(), "PopupAlert") << d["popups"];
}

TEST(FirstSessionTest, AWatchedRewardShowsTheTotalWaitsForContinueAndNoInterstitialFollows) {
    RoostProcess roost;
    roost.KeepBranchOrder();
    // Interstitials would be allowed at every break.
    roost.SetRemote("first_time_show_inter", "0");
    roost.SetRemote("inter_frequency", "0");
    roost.SetRemote("inter_video_frequency", "0");
    roost.SetRemote("rate_show_inter_reward", "0");
    roost.SetRemote("level_start_check_internet", "50");
    // "wait" holds the video on screen until `ad finish`, which gives the script time to press
    // Return while Continue is already showing underneath.
    roost.Write("ad_sim.json", R"({"admob": {"app_open": {"fill": "fail"}, "rewarded": {"show": "wait"}}})");
    // The coin text rises from 25 to 125, so the video is worth 100 and the popup shows the sum.
    // The first Return must leave the ad up; the second, after 6 idle seconds, must start level 5.
    // The idle wait is what would expose a popup that moves on by itself.
    const auto script = roost.Write("s.txt", "await active BtnPause 15\n"
                                             "goto level 4\n"
                                             "solve\n"
                                             "await active PopupComplete 10\n"
                                             "expect text ReceiveCoin \"25\"\n"
                                             "tap BtnMoreGem\n"
                                             "expect ad admob rewarded\n"
                                             "wait 2.5                      # Continue is shown under the video\n"
                                             "key Return                    # the video's key, not Continue's\n"
                                             "expect ad admob rewarded\n"
                                             "ad finish\n"
                                             "wait 6\n"
                                             "expect active PopupComplete   # it waits for the player\n"
                                             "expect text ReceiveCoin \"125\"\n"
                                             "expect inactive BtnMoreGem\n"
                                             "key Return                    # Continue\n"
                                             "wait 1\n"
                                             "expect no ad\n"
                                             "expect text LevelTitle \"LEVEL 5\"\n"
                                             "quit\n");
    const ProcessResult run = roost.Headless("--script " + script.string());
    ASSERT_EQ(run.status, 0) << run.err;
    // `expect no ad` checks one moment after Continue, while the log covers the whole run, so an
    // interstitial that came and went is caught here.
    for (const auto& l : roost.LogLines("admob", "shown")) EXPECT_NE(l["params"]["format"]["value"], "interstitial") << l.dump();
    // The stored index counts from 0 while titles count from 1: with level 4 won, index 4 stands
    // for the screen titled LEVEL 5.
    EXPECT_EQ(roost.Record("UserData")["CurrentLevel"], 4);
}

TEST(FirstSessionTest, TheRateQuestionNeverFollowsAnInterstitialAndComesAtTheNextBreak) {
    RoostProcess roost;
    roost.KeepBranchOrder();
    roost.SetRemote("first_time_show_inter", "0");
    // The script is built around this gap: `clock +31` takes the first break past it, while the
    // second break comes only seconds after the interstitial and falls inside it. A much smaller
    // value would allow an ad at both breaks.
    roost.SetRemote("inter_frequency", "30");
    roost.SetRemote("level_start_check_internet", "50");
    roost.Write("ad_sim.json", R"({"admob": {"app_open": {"fill": "fail"}, "interstitial": {"show": "wait"}}})");
    // The packaged schedule asks for a rating when a win brings the classic index to 6.
    const auto script = roost.Write("s.txt", "await active BtnPause 15\n"
                                             "goto level 6\n"
                                             "solve\n"
                                             "await active BtnContinue 10\n"
                                             "clock +31                    # the interstitial's gap has passed\n"
                                             "tap BtnContinue\n"
                                             "expect ad admob interstitial\n"
                                             "ad finish\n"
                                             "wait 3\n"
                                             "expect inactive PopupRate    # one interruption per break\n"
                                             "solve\n"
                                             "await active BtnContinue 10\n"
                                             "tap BtnContinue              # within the gap: no interstitial\n"
                                             "expect no ad\n"
                                             "await active PopupRate 3\n"
                                             "quit\n");
    const ProcessResult run = roost.Headless("--script " + script.string());
    ASSERT_EQ(run.status, 0) << run.err;
    const auto shows = roost.LogLines("firebase_analytics", "rate_show");
    ASSERT_EQ(shows.size(), 1u);
    // Position 7 rather than 6 shows that the question was really carried over to the second
    // break. The single rate_show above rules out one hidden behind the interstitial.
    EXPECT_EQ(shows[0]["params"]["rate_position"]["value"], 7);
}

// The README's example of a first run, as written there, on a folder with nothing in it.
TEST(FirstSessionTest, TheReadmeFirstRunExampleWinsLevelOne) {
    // A README that cannot be opened leaves the text empty, and the first search below then fails
    // the test.
    std::ifstream in(fs::path(ROOST_SOURCE_DIR) / "README.md");
    std::stringstream text;
    text << in.rdbuf();
    const std::string readme = text.str();
    // The test depends on this exact wording in the README; rephrasing the sentence there means
    // changing it here too.
    const auto lead = readme.find("a first run that wins classic level 1:");
    ASSERT_NE(lead, std::string::npos);
    // Matches a fence followed directly by a line break, so the example must open with a bare
    // fence that has no language tag.
    const auto open = readme.find("```\n", lead);
    ASSERT_NE(open, std::string::npos);
    // Starting 4 characters on, past the three backticks and the line break, keeps the search from
    // finding the opening fence again.
    const auto close = readme.find("```", open + 4);
    ASSERT_NE(close, std::string::npos);

    RoostProcess roost;
    // Both files are removed before the process starts, so the run gets no test values. Removing a
    // file that is not there is no error.
    fs::remove(roost.dir() / "remote_config.json");  // the packaged values, consent dialog included
    fs::remove(roost.dir() / "ad_sim.json");
    // With `open` at 100 and `close` at 250, the script starts at 104 and is 146 characters long,
    // ending just before the closing fence.
    const auto script = roost.Write("example.txt", readme.substr(open + 4, close - open - 4));
    const ProcessResult run = roost.Headless("--script " + script.string());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(roost.Record("UserData")["CurrentLevel"], 1);
    const auto lines = roost.LogLines();
    // The packaged values show the consent dialog, so the README example has to accept it as part
    // of its own steps; without that event the test fails here.
    const long answer = FirstLine(lines, "general_accept_gdpr");
    ASSERT_GE(answer, 0);
    for (long i = 0; i < answer; ++i) EXPECT_FALSE(IsAdNetwork(lines[i])) << lines[i].dump();
}

}  // namespace
}  // namespace e2e
