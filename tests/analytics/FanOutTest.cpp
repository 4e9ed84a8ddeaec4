// What each service receives for each operation of the analytics front, and the gates.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AnalyticsFixture.h"
#include "data/GameConfig.h"
#include "data/DataManager.h"
#include "engine/core/GameObject.h"
#include "sdk/EventLog.h"

using engine::Json;
using Parameter = AnalyticController::Parameter;

namespace {

// These names are compared with the "service" field of each event log line, so they must match
// what the two services write there.
constexpr const char* kFirebase = "firebase_analytics";
constexpr const char* kAppsFlyer = "appsflyer";

// Typed analytics parameters: the JSON type of each value names its type.
Json Typed(std::initializer_list<std::pair<const char*, Json>> entries) {
    // Starts as an object, so that an empty list gives {} and not null; in a Case null means that
    // the service receives nothing.
    Json params = Json::object();
    for (const auto& [name, value] : entries) {
        // Text gives "string", a floating value "real" and the rest "int": 1.25 becomes {type:
        // real, value: 1.25} and 300 becomes {type: int, value: 300}. A bool would also be named
        // "int", so pass flags as 0 or 1.
        const char* type = value.is_string() ? "string" : value.is_number_float() ? "real" : "int";
        params[name] = Json{{"type", type}, {"value", value}};
    }
    return params;
}
// Attribution parameters: texts only.
Json Texts(std::initializer_list<std::pair<const char*, const char*>> entries) {
    Json params = Json::object();
    // The type is fixed to "string", so numbers must be given here as the text expected on the
    // wire, such as "300" or "1.25".
    for (const auto& [name, text] : entries) params[name] = Json{{"type", "string"}, {"value", text}};
    return params;
}
// The prefix is the one ConsoleLines filters by; the body is written out in full in each row, so
// spacing, separators and parameter order are all part of the check.
std::string Line(const std::string& body) { return "[<color=orange>Analytics</color>] <color=yellow>" + body + "</color>"; }

// One row of the table: a call on the analytics front and what must come out of it on each service
// and on the console. Several tests run the same rows with different gates open, so a row
// describes the result with everything enabled and the tests decide which parts still apply.
struct Case {
    // Shown by SCOPED_TRACE, so that a failed check inside the loop names its row.
    const char* what;
    std::function<void(AnalyticController&)> call;
    // The same name is expected at both services, whichever of them the row reaches.
    std::string event;
    Json firebase;    // null: the analytics service receives nothing
    Json appsflyer;   // null: the attribution service receives nothing
    // The complete text of the single line the call must print.
    std::string console;
};

// The fixture's player: day 3, session 7; positions set by the ad requesters.
std::vector<Case> Cases() {
    using A = AnalyticController;
    // A default Json is null and marks a service that is not called, while empty below stands for
    // an event that does arrive, without parameters. Swapping them turns "one event" into "no
    // event" in the checks.
    const Json none;
    const Json empty = Json::object();
    // Adds the day and session that some operations append by themselves. The parameter is taken
    // by value, so the row's own object or the shared empty one stays unchanged. The numbers 3 and
    // 7 must equal those the FanOutTest constructor saves.
    const auto ds = [](Json p) {
        p["day"] = Json{{"type", "int"}, {"value", 3}};
        p["session"] = Json{{"type", "int"}, {"value", 7}};
        return p;
    };
    // The same pair for the attribution side, where the counters arrive as text: day 3 is "3".
    const auto dsText = [](Json p) {
        p["day"] = Json{{"type", "string"}, {"value", "3"}};
        p["session"] = Json{{"type", "string"}, {"value", "7"}};
        return p;
    };
    // Each row gives label, call, event name, analytics parameters, attribution parameters and
    // console line. The value 5,000,000,000 does not fit in 32 bits, so it shows that the 64-bit
    // overload keeps it whole. level_start joins mode and number into "Classic12", while level_end
    // sends the bare index as text, "11". The rewarded interstitial rows expect "Undo", the video
    // position, and not "ClickBtnPlay".
    return {
        {"LogEvent(name)", [](A& a) { a.LogEvent("x"); }, "x", empty, empty, Line("x : {}")},
        {"LogEvent int", [](A& a) { a.LogEvent("setting_music", "value", 1); }, "setting_music",
         Typed({{"value", 1}}), Texts({{"value", "1"}}), Line("setting_music : {value : 1}")},
        {"LogEvent int64", [](A& a) { a.LogEvent("e", "big", std::int64_t{5'000'000'000}); }, "e",
         Typed({{"big", std::int64_t{5'000'000'000}}}), Texts({{"big", "5000000000"}}), Line("e : {big : 5000000000}")},
        {"LogEvent real", [](A& a) { a.LogEvent("e", "r", 1.25); }, "e", Typed({{"r", 1.25}}), Texts({{"r", "1.25"}}),
         Line("e : {r : 1.25}")},
        {"LogEvent string", [](A& a) { a.LogEvent("gameplay_mode", "gamemode", "classic"); }, "gameplay_mode",
         Typed({{"gamemode", "classic"}}), Texts({{"gamemode", "classic"}}), Line("gameplay_mode : {gamemode : classic}")},
        {"LogEvent map keeps its order", [](A& a) { a.LogEvent("m", A::StringMap{{"z", "1"}, {"a", "2"}}); }, "m",
         Typed({{"z", "1"}, {"a", "2"}}), Texts({{"z", "1"}, {"a", "2"}}), Line("m : {z : 1; a : 2}")},
        {"LogEventFirebase", [](A& a) { a.LogEventFirebase("f", {Parameter("n", 2), Parameter("s", "t")}); }, "f",
         Typed({{"n", 2}, {"s", "t"}}), none, Line("f : {n : 2; s : t}")},
        {"LogAppsFlyerEvent name and value", [](A& a) {
             // The value is passed by pointer so that it can be absent; it needs a named local
             // whose address holds for the call. The next two rows leave out the value or the
             // name, and either gap gives an event with no parameters.
             const A::Value value = 2.5;
             a.LogAppsFlyerEvent("af", "k", &value);
         },
         "af", none, Texts({{"k", "2.5"}}), Line("af : {k : 2.5}")},
        {"LogAppsFlyerEvent missing value", [](A& a) { a.LogAppsFlyerEvent("af", "k", nullptr); },
         "af", none, empty, Line("af : {}")},
        {"LogAppsFlyerEvent missing name", [](A& a) {
             const A::Value value = 1;
             a.LogAppsFlyerEvent("af", nullptr, &value);
         }, "af",
         none, empty, Line("af : {}")},
        {"LogAppsFlyerEvent objects",
         [](A& a) { a.LogAppsFlyerEvent("af", A::ObjectMap{{"i", 4}, {"b", true}, {"s", std::string("x")}}); }, "af",
         none, Texts({{"i", "4"}, {"b", "true"}, {"s", "x"}}), Line("af : {i : 4; b : true; s : x}")},
        {"LogAppsFlyerEvent texts", [](A& a) { a.LogAppsFlyerEvent("af", A::StringMap{{"k", "v"}}); }, "af", none,
         Texts({{"k", "v"}}), Line("af : {k : v}")},
        {"loading_start", [](A& a) { a.LogLoadingStart(); }, "loading_start", empty, empty, Line("loading_start : {}")},
        {"campaign_first_open", [](A& a) { a.LogFirstOpen(); }, "campaign_first_open", empty, empty,
         Line("campaign_first_open : {}")},
        {"economy_earn", [](A& a) { a.LogEconomyEarn("Init", "Gem", 300); }, "economy_earn",
         ds(Typed({{"source", "Init"}, {"virtual_currency_name", "Gem"}, {"value", 300}})),
         dsText(Texts({{"source", "Init"}, {"virtual_currency_name", "Gem"}, {"value", "300"}})),
         Line("economy_earn : {source : Init; virtual_currency_name : Gem; value : 300; day : 3; session : 7}")},
        {"economy_spend", [](A& a) { a.LogEconomySpend("UnlockBranch3", "Gem", 500); }, "economy_spend",
         ds(Typed({{"item_name", "UnlockBranch3"}, {"virtual_currency_name", "Gem"}, {"value", 500}})),
         dsText(Texts({{"item_name", "UnlockBranch3"}, {"virtual_currency_name", "Gem"}, {"value", "500"}})),
         Line("economy_spend : {item_name : UnlockBranch3; virtual_currency_name : Gem; value : 500; day : 3; "
              "session : 7}")},
        {"loading_end", [](A& a) { a.LogLoadingEnd(9); }, "loading_end", Typed({{"loading_time", 9}}),
         Texts({{"loading_time", "9"}}), Line("loading_end : {loading_time : 9}")},
        {"general_user_active takes its counters", [](A& a) { a.LogGeneralUserActive(11, 12); }, "general_user_active",
         Typed({{"day", 11}, {"session", 12}}), Texts({{"day", "11"}, {"session", "12"}}),
         Line("general_user_active : {day : 11; session : 12}")},
        {"campaign_day_", [](A& a) { a.LogCampaignDay(0); }, "campaign_day_0", empty, empty, Line("campaign_day_0 : {}")},
        {"campaign_session_", [](A& a) { a.LogCampaignSession(1); }, "campaign_session_1", empty, empty,
         Line("campaign_session_1 : {}")},
        {"level_start classic", [](A& a) { a.LogLevelStart(12, EMode::Classic); }, "level_start",
         ds(Typed({{"level_name", "Classic12"}})), dsText(Texts({{"level_name", "Classic12"}})),
         Line("level_start : {level_name : Classic12; day : 3; session : 7}")},
        {"level_start challenge", [](A& a) { a.LogLevelStart(1, EMode::Challenge); }, "level_start",
         ds(Typed({{"level_name", "Challenge1"}})), dsText(Texts({{"level_name", "Challenge1"}})),
         Line("level_start : {level_name : Challenge1; day : 3; session : 7}")},
        {"level_end is the index as text", [](A& a) { a.LogLevelEnd(11); }, "level_end",
         ds(Typed({{"level_name", "11"}})), dsText(Texts({{"level_name", "11"}})),
         Line("level_end : {level_name : 11; day : 3; session : 7}")},
        {"tutorial_begin", [](A& a) { a.LogTutorialBegin(); }, "tutorial_begin", empty, empty, Line("tutorial_begin : {}")},
        {"tutorial_complete", [](A& a) { a.LogTutorialComplete(); }, "tutorial_complete", empty, empty,
         Line("tutorial_complete : {}")},
        {"campaign milestone", [](A& a) { a.LogCampaignEvent("campaign_complete_level_5"); },
         "campaign_complete_level_5", ds(empty), dsText(empty), Line("campaign_complete_level_5 : {day : 3; session : 7}")},
        {"gameplay_next", [](A& a) { a.LogGameplayNext(4); }, "gameplay_next", Typed({{"level_name", 4}}),
         Texts({{"level_name", "4"}}), Line("gameplay_next : {level_name : 4}")},
        {"gameplay_mode", [](A& a) { a.LogGameplayMode("challenge"); }, "gameplay_mode",
         Typed({{"gamemode", "challenge"}}), Texts({{"gamemode", "challenge"}}), Line("gameplay_mode : {gamemode : challenge}")},
        {"setting_sound off", [](A& a) { a.LogSettingSound(false); }, "setting_sound", Typed({{"value", 0}}),
         Texts({{"value", "0"}}), Line("setting_sound : {value : 0}")},
        {"setting_vibrate on", [](A& a) { a.LogSettingVibrate(true); }, "setting_vibrate", Typed({{"value", 1}}),
         Texts({{"value", "1"}}), Line("setting_vibrate : {value : 1}")},
        {"rate_show", [](A& a) { a.LogRateShow(5); }, "rate_show", Typed({{"rate_position", 5}}),
         Texts({{"rate_position", "5"}}), Line("rate_show : {rate_position : 5}")},
        {"rate_submit", [](A& a) { a.LogRateSubmit(4); }, "rate_submit", Typed({{"rate_star", 4}}),
         Texts({{"rate_star", "4"}}), Line("rate_submit : {rate_star : 4}")},
        {"rate_not_now", [](A& a) { a.LogRateNotNow(); }, "rate_not_now", empty, empty, Line("rate_not_now : {}")},
        {"general_accept_gdpr", [](A& a) { a.LogAcceptGDPR(); }, "general_accept_gdpr", empty, empty,
         Line("general_accept_gdpr : {}")},
        {"general_decline_gdpr", [](A& a) { a.LogDeclineGDPR(); }, "general_decline_gdpr", empty, empty,
         Line("general_decline_gdpr : {}")},
        {"cross_icon_click", [](A& a) { a.LogCrossIconClick("PopupComplete", "com.example.app"); }, "cross_icon_click",
         Typed({{"cross_icon_position", "PopupComplete"}, {"cross_icon_package", "com.example.app"}}),
         Texts({{"cross_icon_position", "PopupComplete"}, {"cross_icon_package", "com.example.app"}}),
         Line("cross_icon_click : {cross_icon_position : PopupComplete; cross_icon_package : com.example.app}")},
        {"ad_banner_show", [](A& a) { a.LogBannerShow(); }, "ad_banner_show", empty, empty, Line("ad_banner_show : {}")},
        {"ad_inter_load_failed carries the inter position", [](A& a) { a.LogAdInterLoad(false); },
         "ad_inter_load_failed", Typed({{"ad_inter_position", "ClickBtnPlay"}}),
         Texts({{"ad_inter_position", "ClickBtnPlay"}}), Line("ad_inter_load_failed : {ad_inter_position : ClickBtnPlay}")},
        {"ad_video_load_success", [](A& a) { a.LogVideoAdLoad(true); }, "ad_video_load_success",
         Typed({{"ad_video_position", "Undo"}}), Texts({{"ad_video_position", "Undo"}}),
         Line("ad_video_load_success : {ad_video_position : Undo}")},
        {"ad_inter_reward_load_failed carries the video position", [](A& a) { a.LogRewardInterAdLoad(false); },
         "ad_inter_reward_load_failed", Typed({{"ad_inter_reward_position", "Undo"}}),
         Texts({{"ad_inter_reward_position", "Undo"}}),
         Line("ad_inter_reward_load_failed : {ad_inter_reward_position : Undo}")},
        {"ad_video_show", [](A& a) { a.LogShowVideoAd(); }, "ad_video_show", Typed({{"ad_video_position", "Undo"}}),
         Texts({{"ad_video_position", "Undo"}}), Line("ad_video_show : {ad_video_position : Undo}")},
        {"ad_inter_reward_show", [](A& a) { a.LogShowRewardInterAd(); }, "ad_inter_reward_show",
         Typed({{"ad_inter_reward_position", "Undo"}}), Texts({{"ad_inter_reward_position", "Undo"}}),
         Line("ad_inter_reward_show : {ad_inter_reward_position : Undo}")},
        {"reward of a rewarded video",
         [](A& a) {
             // This flag picks the event that LogWatchVideoAd sends. Both rows set it themselves
             // because all rows share one controller and the value would carry over from an
             // earlier row.
             a.IsRewardUseInterAd = false;
             a.LogWatchVideoAd("Gem", "LevelComplete");
         },
         "ad_video_reward", Typed({{"ad_video_position", "LevelComplete"}, {"ad_video_rewardType", "Gem"}}),
         Texts({{"ad_video_position", "LevelComplete"}, {"ad_video_rewardType", "Gem"}}),
         Line("ad_video_reward : {ad_video_position : LevelComplete; ad_video_rewardType : Gem}")},
        {"reward of a rewarded interstitial",
         [](A& a) {
             // With the flag on, the event name and both keys change, including the spelling:
             // ad_video_rewardType turns into ad_inter_reward_type.
             a.IsRewardUseInterAd = true;
             a.LogWatchVideoAd("Branch", "AddBranch");
         },
         "ad_inter_reward_rewarded", Typed({{"ad_inter_reward_position", "AddBranch"}, {"ad_inter_reward_type", "Branch"}}),
         Texts({{"ad_inter_reward_position", "AddBranch"}, {"ad_inter_reward_type", "Branch"}}),
         Line("ad_inter_reward_rewarded : {ad_inter_reward_position : AddBranch; ad_inter_reward_type : Branch}")},
        {"ad_open_show", [](A& a) { a.LogAppOpenShowAd(false); }, "ad_open_show", Typed({{"app_open_result", "failed"}}),
         Texts({{"app_open_result", "failed"}}), Line("ad_open_show : {app_open_result : failed}")},
        {"paid_ad_impression goes to analytics only",
         [](A& a) { a.LogPaidAdImpression(1500, "USD", "ESTIMATED", "unit-1", "AdMob", 0.0015); }, "paid_ad_impression",
         Typed({{"valuemicros", 1500}, {"currency", "USD"}, {"precision", "ESTIMATED"}, {"adunitid", "unit-1"},
                {"network", "AdMob"}, {"value", 0.0015}}),
         none,
         Line("paid_ad_impression : {valuemicros : 1500; currency : USD; precision : ESTIMATED; adunitid : unit-1; "
              "network : AdMob; value : 0.0015}")},
        {"paid_ad_impression_max goes to analytics only", [](A& a) { a.LogPaidAdImpressionMax("INTER", 0.25); },
         "paid_ad_impression_max",
         Typed({{"ad_platform", "Max"}, {"ad_format", "INTER"}, {"currency", "USD"}, {"value", 0.25}}), none,
         Line("paid_ad_impression_max : {ad_platform : Max; ad_format : INTER; currency : USD; value : 0.25}")},
    };
}

// Gives the fixture's player the fixed counters and ad positions that the table expects, and adds
// a reader for the events of one service after a given point in the log.
class FanOutTest : public roost_test::AnalyticsFixture {
protected:
    // Runs after the base constructor, which has reset the saved data and found the controllers;
    // the values would be lost or have no target any earlier. Changing one means changing the
    // matching rows in Cases.
    FanOutTest() {
        DataManager::Instance().SaveGameData.UserActiveDay = 3;
        DataManager::Instance().SaveGameData.UserActiveSession = 7;
        analytics->AdVideoPositionName = "Undo";
        analytics->AdInterPositionName = "ClickBtnPlay";
    }
    // Events of one service since `from` lines.
    std::vector<Json> Received(const char* service, std::size_t from) const {
        std::vector<Json> out;
        // The whole log is read again and cut by position before it is filtered, because `from`
        // counts lines of all services together. With 4 lines logged before the call, entries 4
        // and up are examined; if nothing was added the result is empty.
        auto all = Events();
        for (std::size_t i = from; i < all.size(); ++i)
            if (all[i]["service"] == service) out.push_back(all[i]);
        return out;
    }
};

}  // namespace

// Runs the table with both gates open. For each row it notes the log length, clears the console,
// makes the call and then checks only what that call added.
TEST_F(FanOutTest, EachOperationReachesItsServicesWithTypesAndTexts) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.what);
        // The event log is not emptied between rows, so its length before the call marks where
        // this row's events begin.
        const std::size_t lines = Events().size();
        // The console counts below are per row. level_start appears in two rows, so without
        // clearing, the second would find its debug line twice.
        log->Clear();
        c.call(*analytics);

        const auto fb = Received(kFirebase, lines);
        // Null expects silence from the service; an empty object falls to the other branch and
        // expects exactly one event whose parameters are {}.
        if (c.firebase.is_null()) {
            EXPECT_TRUE(fb.empty());
        } else {
            EXPECT_EQ(fb.size(), 1u);
            // EXPECT_EQ does not stop the test, so a missing event must not be indexed; the
            // remaining rows still run and report.
            if (!fb.empty()) {
                EXPECT_EQ(fb[0]["event"], c.event);
                // Compares the whole object, so an extra parameter fails as well as a missing or
                // wrongly typed one; 1 as "int" does not equal "1" as "string".
                EXPECT_EQ(fb[0]["params"], c.firebase) << fb[0]["params"].dump();
            }
        }
        const auto af = Received(kAppsFlyer, lines);
        // Rows made with LogEventFirebase or the paid impression calls take this branch, as they
        // are meant for the analytics service alone.
        if (c.appsflyer.is_null()) {
            EXPECT_TRUE(af.empty());
        } else {
            EXPECT_EQ(af.size(), 1u);
            if (!af.empty()) {
                EXPECT_EQ(af[0]["event"], c.event);
                EXPECT_EQ(af[0]["params"], c.appsflyer) << af[0]["params"].dump();
                EXPECT_EQ(log->Count("AppsFlyer SendEvent: " + c.event), 1) << "the debug-log call names the event";
            }
        }
        // Compares the full list, so the call must print exactly one line, also when the event
        // goes to two services or only to attribution.
        EXPECT_EQ(ConsoleLines(), std::vector<std::string>{c.console});
    }
}

// Runs the same table with the analytics service not initialized: attribution must be unaffected,
// the analytics side and the console silent.
TEST_F(FanOutTest, WithoutTheAnalyticsServiceOnlyAttributionIsSentAndNoConsoleLine) {
    // The front must consult the flag when it logs, since it is cleared here after the controllers
    // were built.
    main->IsFirebaseInitialized = false;
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.what);
        const std::size_t lines = Events().size();
        log->Clear();
        c.call(*analytics);
        EXPECT_TRUE(Received(kFirebase, lines).empty());
        const auto af = Received(kAppsFlyer, lines);
        // A row for the analytics service alone now leaves no event at all, with no fallback to
        // attribution.
        if (c.appsflyer.is_null()) {
            EXPECT_TRUE(af.empty());
        } else {
            EXPECT_EQ(af.size(), 1u);
            if (!af.empty()) {
                // The parameters are the same texts as with both services running, day and session
                // included, so they do not depend on the analytics branch.
                EXPECT_EQ(af[0]["params"], c.appsflyer);
            }
        }
        // Holds for the LogAppsFlyerEvent rows too: their event is still sent, but the console
        // line depends on the analytics service being ready.
        EXPECT_TRUE(ConsoleLines().empty());
    }
}

// The configuration switch comes before every other gate: with it off, neither service, the
// revenue path nor the console may show a trace.
TEST_F(FanOutTest, WithAnalyticsDisabledNothingHappensAtAll) {
    // Changes the process-wide configuration; the fixture's destructor turns it on again, even
    // when a check here fails.
    Consts::GameConfig::Instance().EnableAnalytics = false;
    for (const Case& c : Cases()) c.call(*analytics);
    // LogString, LogDic and LogRevenue have no row in the table, so they are called separately to
    // put them under the same switch.
    analytics->LogString("x", "y");
    AnalyticController::StringMap map{{"k", "v"}};
    analytics->LogDic("x", &map);
    revenue->LogRevenue(appsflyer::MediationNetwork::GoogleAdMob, "admob", "banner", 0.5, "USD");
    Frames(2);  // the scene-start line too

    // Stricter than an empty Events(), which would also accept a file that was created and left
    // blank. The folder is new for each test, so an existing file could only come from this one.
    EXPECT_FALSE(std::filesystem::exists(sdk::EventLog::Path()));
    EXPECT_TRUE(ConsoleLines().empty());
    // Searches for the name anywhere in a line, which catches debug output of any wording from the
    // attribution side, for events and revenue alike.
    EXPECT_EQ(log->CountContaining("AppsFlyer"), 0);
}

// Covers a front that finds no main controller to ask whether the analytics service is ready: it
// must treat that as not ready and still send to attribution.
TEST_F(FanOutTest, WithoutAMainControllerOnlyAttributionIsSent) {
    engine::Destroy(&main->gameObject());
    // Destruction takes effect as the frame runs, so one must pass before the controller is gone.
    // The fixture's main pointer must not be used after this.
    Frames(1);
    // Stops the test if a controller is still registered, because the checks below would then
    // exercise the ordinary path.
    ASSERT_EQ(BaseController::MainController(), nullptr);
    // Created outside the destroyed hierarchy, with the same saved data as the fixture's own
    // controller.
    auto* orphan = engine::GameObject::Create("Analytics")->AddComponent<AnalyticController>(DataManager::Instance());
    orphan->LogLevelStart(1, EMode::Classic);
    const auto all = Events();
    // Counts the lines of all services, so this one check also proves that the analytics service
    // received nothing.
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0]["service"], kAppsFlyer);
    // Mode and number are joined as in the table: Classic and 1 give "Classic1".
    EXPECT_EQ(all[0]["params"]["level_name"]["value"], "Classic1");
}

// Guards against the counters being cached: two events are logged with a change of day and session
// between them, and each must carry the values current at its own call.
TEST_F(FanOutTest, DayAndSessionAreReadAtTheMomentOfLogging) {
    // A reference to the live save data; a copy would leave the controller reading the old
    // counters.
    auto& save = DataManager::Instance().SaveGameData;
    analytics->LogLevelStart(1, EMode::Classic);
    save.UserActiveDay = 4;
    save.UserActiveSession = 9;
    analytics->LogLevelEnd(0);

    const auto fb = Events(kFirebase);
    // An assertion that stops, as both entries are indexed below; they stand in call order,
    // level_start first with 3 and 7, level_end second with 4 and 9.
    ASSERT_EQ(fb.size(), 2u);
    EXPECT_EQ(fb[0]["params"]["day"]["value"], 3);
    EXPECT_EQ(fb[0]["params"]["session"]["value"], 7);
    EXPECT_EQ(fb[1]["params"]["day"]["value"], 4);
    EXPECT_EQ(fb[1]["params"]["session"]["value"], 9);
    const auto af = Events(kAppsFlyer);
    ASSERT_EQ(af.size(), 2u);
    // Index 1 is the level_end event; the new counters must reach the attribution texts as well,
    // as "4" and "9".
    EXPECT_EQ(af[1]["params"]["day"]["value"], "4");
    EXPECT_EQ(af[1]["params"]["session"]["value"], "9");
}

// An event whose position was never set is still tried. The outcome depends on the services: the
// analytics client rejects it, attribution accepts a null.
TEST_F(FanOutTest, AnUnsetPositionIsAttemptedAndARefusalStaysInside) {
    // Clears the "Undo" set by the constructor, leaving no value, which is different from an empty
    // text.
    analytics->AdVideoPositionName.reset();
    // The analytics client refuses a missing text: the whole event ends there, with one warning
    // naming the event and the cause, and no console line.
    EXPECT_NO_THROW(analytics->LogShowVideoAd());
    // Looks at all services: the refusal also keeps the event from attribution, although that
    // service would take it, as the second half shows.
    EXPECT_TRUE(Events().empty());
    EXPECT_TRUE(ConsoleLines().empty());
    // The count of 1 at warning level shows that the refusal is reported once, with the event and
    // the parameter both named.
    EXPECT_EQ(log->Count(engine::LogLevel::Warning,
                         "Analytics: event \"ad_video_show\" not sent: parameter 'ad_video_position' has no value"),
              1);

    // Without the analytics service the attribution service takes it, the value null.
    main->IsFirebaseInitialized = false;
    // With the analytics branch skipped nothing refuses the event, so the same call now goes
    // through to attribution.
    analytics->LogShowVideoAd();
    const auto af = Events(kAppsFlyer);
    ASSERT_EQ(af.size(), 1u);
    EXPECT_EQ(af[0]["event"], "ad_video_show");
    // The type is "null", which the Typed and Texts helpers never produce, so the object is
    // spelled out. The outer parentheses are needed because the macro would otherwise split its
    // arguments at the commas inside the braces.
    EXPECT_EQ(af[0]["params"]["ad_video_position"], (Json{{"type", "null"}, {"value", nullptr}}));
}

// A refusal must leave no state behind: the event right after a rejected one is sent normally.
TEST_F(FanOutTest, AnEventTheClientRefusesDoesNotStopTheNextOne) {
    analytics->LogEvent("");  // no name: refused by the analytics client
    analytics->LogEvent("after");
    // The warning quotes the name as given, so an empty one shows as a pair of quotes with nothing
    // between.
    EXPECT_EQ(log->Count(engine::LogLevel::Warning, "Analytics: event \"\" not sent: event name is empty"), 1);
    const auto fb = Events(kFirebase);
    // One entry for two calls: the nameless event left nothing in the analytics log, and the stop
    // here protects the index below.
    ASSERT_EQ(fb.size(), 1u);
    EXPECT_EQ(fb[0]["event"], "after");
}
