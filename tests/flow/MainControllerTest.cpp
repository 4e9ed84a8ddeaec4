// The application controller: first-run gift, activity counting across runs, gems, the network
// checks, saving on pause and quit, and the service start-up.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <climits>

#include "data/GameConstants.h"
#include "data/GameConfig.h"
#include "data/IntegrationValues.h"
#include "data/RemoteConfigController.h"
#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/Runtime.h"
#include "engine/storage/Preferences.h"
#include "engine/render/Screen.h"
#include "FlowFixture.h"
#include "core/GameInfo.h"
#include "sdk/firebase/FirebaseApp.h"
#include "sdk/firebase/FirebaseMessaging.h"
#include "ui/PopupController.h"
#include "ui/PopupLoading.h"

namespace flow_test {
namespace {

using Consts::GameConfig;

// Tests the controller without the game scene. StartMain runs one process and Restart ends it and
// begins another on the same data folder, which is how values are followed from run to run; single
// operations are called directly on the started controller, on a bare component or as a static
// function. Outcomes are read from the user and statistics records, the run-time flags in
// GameInfo, the log and the sent events. The log is cleared where an earlier step could have
// written the line that is looked for.
class MainControllerTest : public FlowFixture {};

UserData& User() { return DataManager::Instance().UserData; }
SaveGameData& Save() { return DataManager::Instance().SaveGameData; }

TEST_F(MainControllerTest, FirstRunReplacesTheBalanceWithTheGiftAndASecondRunGivesNothing) {
    GameConfig::Instance().gemGiftFirstOpen = 50;
    // A balance that is already there shows that the gift replaces it: adding would give 550, but
    // 50 is expected.
    User().SetGem(500);
    StartMain();
    Advance(1);
    EXPECT_TRUE(Main().IsFirstTimeOpen);
    EXPECT_EQ(User().Gem(), 50);
    EXPECT_FALSE(User().IsFirstOpen());
    EXPECT_EQ(Count("campaign_first_open"), 1);
    const auto earn = Events("economy_earn");
    ASSERT_EQ(earn.size(), 1u);
    EXPECT_EQ(earn[0]["source"], "Init");
    EXPECT_EQ(earn[0]["virtual_currency_name"], "Gem");
    EXPECT_EQ(earn[0]["value"], "50");

    User().SetGem(70);
    Restart();
    // Set again for the new run, so that a second gift would turn the 70 into 50 and be seen.
    GameConfig::Instance().gemGiftFirstOpen = 50;
    StartMain();
    Advance(1);
    EXPECT_FALSE(Main().IsFirstTimeOpen);
    EXPECT_EQ(User().Gem(), 70);
    // The event list lives on through Restart, so a count of 1 means that the second run sent
    // none.
    EXPECT_EQ(Count("campaign_first_open"), 1);
}

TEST_F(MainControllerTest, SessionsCountRunsAndDaysCountLaterCalendarDays) {
    struct Case {
        const char* name;
        DateTime last;
        int day, session;  // before
        int wantDay, wantSession;
        bool wantDayChange;
        DateTime wantLast;
    };
    // Read once, so that all rows use the same day. The counted day goes up by one however long
    // the gap is: a week away takes 3 to 4, like a single day.
    const DateTime today = DateTime::Today();
    const Case cases[] = {
        {"first run ever", DateTime::MinValue(), 0, 0, 0, 1, true, today},
        {"same day", today, 3, 7, 3, 8, false, today},
        {"later day", today.AddDays(-1), 3, 7, 4, 8, true, today},
        {"a week later", today.AddDays(-7), 3, 7, 4, 8, true, today},
        // The date was set back: the later day stays, so that it is not counted again.
        {"clock set back", today.AddDays(2), 3, 7, 3, 8, false, today.AddDays(2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameInfo::Reset();
        Save().LastActiveDateTime = c.last;
        Save().UserActiveDay = c.day;
        Save().UserActiveSession = c.session;
        log->Clear();
        auto* probe = engine::GameObject::Create("Probe")->AddComponent<MainController>();
        // The method is called directly and no frame runs, so the session goes up by one per case
        // and not a second time through a regular start.
        probe->CalculateUserActive();
        EXPECT_EQ(Save().UserActiveDay, c.wantDay);
        EXPECT_EQ(Save().UserActiveSession, c.wantSession);
        EXPECT_EQ(GameInfo::IsCampaignDayChange, c.wantDayChange);
        EXPECT_EQ(Save().LastActiveDateTime, c.wantLast);
        // The line is written before the counting, so it carries the old session and day: 7 and 3
        // where the record then says 8 and 4.
        EXPECT_EQ(log->CountContaining(fmt::format("User Active: Session - {}, Day - {}, DateTime - ", c.session, c.day)), 1);
        runtime->DestroyImmediate(&probe->gameObject());
    }
}

TEST_F(MainControllerTest, CountersSurviveRunsThroughTheStatisticsRecordWrittenOnQuit) {
    StartMain();
    EXPECT_EQ(Save().UserActiveSession, 1);
    EXPECT_EQ(Save().UserActiveDay, 0);
    EXPECT_TRUE(GameInfo::IsCampaignDayChange);
    Restart();  // quits: the record is written
    StartMain();
    EXPECT_EQ(Save().UserActiveSession, 2);
    EXPECT_EQ(Save().UserActiveDay, 0);
    EXPECT_FALSE(GameInfo::IsCampaignDayChange);
    // The stored record moves to yesterday: the next run is a new day.
    Save().LastActiveDateTime = DateTime::Today().AddDays(-1);
    Restart();
    StartMain();
    EXPECT_EQ(Save().UserActiveSession, 3);
    EXPECT_EQ(Save().UserActiveDay, 1);
    EXPECT_TRUE(GameInfo::IsCampaignDayChange);
}

TEST_F(MainControllerTest, GoingToTheBackgroundWritesTheStatisticsRecordAndComingBackDoesNot) {
    StartMain();
    Save().NumLevelCompleted = 17;
    // Coming back is tried first, since after a write the 17 would be stored whatever this call
    // does. Up to here the change exists in memory alone.
    runtime->NotifyApplicationPause(false);
    EXPECT_EQ(engine::Preferences::GetString("SaveGameData").find("\"NumLevelCompleted\":17"), std::string::npos);
    runtime->NotifyApplicationPause(true);
    EXPECT_NE(engine::Preferences::GetString("SaveGameData").find("\"NumLevelCompleted\":17"), std::string::npos);
}

TEST_F(MainControllerTest, GemOperationsLogAndNeverWrapAround) {
    auto& main = StartMain();
    struct Case {
        int start, add, want;
    };
    // Adding saturates at the ends of the int range instead of overflowing.
    const Case adds[] = {{10, 5, 15}, {10, -15, -5}, {INT_MAX - 1, 5, INT_MAX}, {INT_MIN + 1, -5, INT_MIN}, {INT_MAX, INT_MAX, INT_MAX}};
    // A negative amount may take the balance below zero, as 10 - 15 = -5 shows. The balance is set
    // again between the calls, since both versions must give the same result from the same start.
    for (const auto& c : adds) {
        User().SetGem(c.start);
        main.AddGem(c.add);
        EXPECT_EQ(User().Gem(), c.want) << c.start << " + " << c.add;
        User().SetGem(c.start);
        main.AddGemSilent(c.add);
        EXPECT_EQ(User().Gem(), c.want) << c.start << " + " << c.add << " (silent)";
    }
    User().SetGem(10);
    log->Clear();
    // Each line holds the amount and the balance after it: 10 + 5 = 15, then 15 + 3 = 18.
    main.AddGem(5);
    main.AddGemSilent(3);
    EXPECT_TRUE(log->Contains("==> Gem: normal 5 15"));
    EXPECT_TRUE(log->Contains("==> Gem: slient 3 18"));
}

TEST_F(MainControllerTest, SpendingNeedsTheWholePriceAndDiffingStopsAtZero) {
    auto& main = StartMain();
    User().SetGem(25);
    EXPECT_TRUE(main.SpendGem(25));
    EXPECT_EQ(User().Gem(), 0);
    User().SetGem(24);
    log->Clear();
    EXPECT_FALSE(main.SpendGem(25));
    EXPECT_EQ(User().Gem(), 24);
    EXPECT_TRUE(log->Contains("You not enough Gem!"));
    User().SetGem(3);
    // DiffGem has no refusal: with 3 gems it takes what is there and stops at 0.
    main.DiffGem(10);
    EXPECT_EQ(User().Gem(), 0);
    User().SetGem(30);
    main.DiffGem(10);
    EXPECT_EQ(User().Gem(), 20);
}

TEST_F(MainControllerTest, ProbeResponsesCountOnlyForStatus200To298AndOnlyTheFirst80Characters) {
    const std::string longBody = std::string(100, 'a');
    struct Case {
        long status;
        std::string error, body, want;
    };
    // Both ends of the range and their neighbours: 298 passes, 299 does not. An empty result
    // stands for failure, and the 100-letter body comes back as its first 80.
    const Case cases[] = {
        {200, "", "hello", "hello"},
        {298, "", "hello", "hello"},
        {299, "", "hello", ""},
        {199, "", "hello", ""},
        {404, "", "hello", ""},
        {0, "Could not resolve host", "", ""},
        {200, "", longBody, std::string(80, 'a')},
    };
    for (const auto& c : cases) {
        engine::HttpResponse r;
        r.status = c.status;
        r.error = c.error;
        r.body = c.body;
        EXPECT_EQ(MainController::HtmlFromResponse(r), c.want) << c.status << " " << c.error;
    }
}

TEST_F(MainControllerTest, TheProbeNeedsItsMarkerWithinTheFirst80Characters) {
    auto& main = StartMain();
    const std::string marker = IntegrationValues::General::ProbeMarker;
    struct Case {
        const char* name;
        engine::FakeHttpTransport::Answer answer;
        const char* line;
        bool failed;
    };
    // There are three outcomes: no usable text logs No Connection, text without the marker logs
    // Not Found, and text with it succeeds. In the third row 80 spaces push the marker to position
    // 81, outside the part that is read, so a page that has it still fails.
    const Case cases[] = {
        {"marker", {200, "<html itemtype=\"" + marker + "\">", ""}, "Connect Internet success!", false},
        {"status 299", {299, "<html itemtype=\"" + marker + "\">", ""}, "No Connection!", true},
        {"marker too late", {200, std::string(80, ' ') + marker, ""}, "Not Found Connection!", true},
        {"captive portal", {200, "<html>Sign in to the hotel network</html>", ""}, "Not Found Connection!", true},
        {"no route", {0, "", "Could not connect"}, "No Connection!", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        http->Set(IntegrationValues::General::ProbeUrl, c.answer);
        log->Clear();
        main.CheckInternetConnect();
        Frames(3);
        EXPECT_TRUE(log->Contains(c.line));
        EXPECT_EQ(GameInfo::IsLatestCheckInternetFail, c.failed);
    }
}

TEST_F(MainControllerTest, ASuccessAfterAFailedProbeReloadsTheAdsOnceAndHidesTheLoadingPopup) {
    auto& main = StartMain();
    // Shows the loading popup before the check and expects it gone after, for failure and success
    // alike. Status 500 fails even though the marker is in the body.
    const auto probe = [&](bool ok) {
        http->Set(IntegrationValues::General::ProbeUrl, {ok ? 200L : 500L, "<html " + IntegrationValues::General::ProbeMarker + ">", ""});
        main.Popup->PopupLoading->Show();
        main.CheckInternetConnect();
        Frames(3);
        EXPECT_FALSE(main.Popup->PopupLoading->IsShowing());
    };
    log->Clear();
    probe(true);
    EXPECT_EQ(log->Count("==> Reload reward and inter ads"), 0);  // success after no failure
    probe(false);
    // This success follows a failure and reloads the ads; the one after it follows a success, so
    // the count stays at 1.
    probe(true);
    EXPECT_EQ(log->Count("==> Reload reward and inter ads"), 1);
    probe(true);
    EXPECT_EQ(log->Count("==> Reload reward and inter ads"), 1);
}

TEST_F(MainControllerTest, ReachabilityFollowsThePlatformAndRecordsTheResult) {
    auto& main = StartMain();
    // Off first, then on, so that the second half shows the flag being cleared. This flag is
    // separate from the one the page probe sets.
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    EXPECT_FALSE(main.CheckInternetReachable());
    EXPECT_TRUE(GameInfo::IsLatestCheckNetworkFail);
    EXPECT_TRUE(log->Contains("Error. Check internet connection!"));
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_TRUE(main.CheckInternetReachable());
    EXPECT_FALSE(GameInfo::IsLatestCheckNetworkFail);
}

TEST_F(MainControllerTest, StartUpSettingsReferenceSizeAndStoreLink) {
    engine::Screen::SetSize(720, 1600);
    // These four settings start at values other than those start-up should leave, so one that was
    // never written is noticed.
    engine::Application::SetTargetFrameRate(-1);
    engine::Application::SetVSyncCount(1);
    engine::Screen::SetSleepAllowed(true);
    engine::Input::multiTouchEnabled = true;
    auto& main = StartMain();
    // The reference keeps the screen's shape at a width of 1080: 1600 * 1080 / 720 = 2400.
    EXPECT_EQ(Consts::GameConstants::SCREEN_WIDTH, 1080);
    EXPECT_EQ(Consts::GameConstants::SCREEN_HEIGHT, 2400);
    EXPECT_TRUE(log->Contains("1080x2400"));
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
    EXPECT_EQ(engine::Application::vSyncCount(), 0);
    EXPECT_FALSE(engine::Screen::sleepAllowed());
    EXPECT_FALSE(engine::Input::multiTouchEnabled);
    EXPECT_TRUE(log->Contains("Bundle ID: " + engine::Application::identifier()));
    // In the persistent scene the controller outlives the change from boot to loading and game
    // scene.
    EXPECT_EQ(main.gameObject().scene(), &engine::SceneManager::persistentScene());
    EXPECT_FALSE(main.IngameDebugLog->activeSelf());  // release settings: no console
    // The store page: the desktop's web address; without one, the mobile link, which is refused.
    IntegrationValues::General::StoreUrl = "https://store.example/roost";
    main.OpenAppInStore();
    ASSERT_FALSE(engine::Application::openedUrls().empty());
    EXPECT_EQ(engine::Application::openedUrls().back(), "https://store.example/roost");
    IntegrationValues::General::StoreUrl.clear();
    const auto opened = engine::Application::openedUrls().size();
    main.OpenAppInStore();
    EXPECT_EQ(engine::Application::openedUrls().size(), opened);
    EXPECT_TRUE(log->Contains("Open URL refused (only http and https addresses are opened): market://details?id=" +
                              engine::Application::identifier()));
}

TEST_F(MainControllerTest, ServicesUpSubscribeMessagingAndLogLoadingStart) {
    auto& main = StartMain();
    EXPECT_FALSE(main.IsCheckDependencyFirbaseDone);
    Advance(1);
    EXPECT_TRUE(main.IsFirebaseInitialized);
    EXPECT_TRUE(main.IsCheckDependencyFirbaseDone);
    EXPECT_TRUE(log->Contains("==> On Firebase Initialized true"));
    EXPECT_EQ(Count("loading_start"), 1);
    EXPECT_TRUE(main.RemoteConfigController->IsLoaded());  // the offline fetch failed and settled
    EXPECT_TRUE(log->CountContaining("Received Registration Token: ") == 1);
    firebase::messaging::FirebaseMessaging::DeliverMessage({"sender-7", "m1", {}});
    Frames(2);
    EXPECT_TRUE(log->Contains("Received a new message from: sender-7"));
}

TEST_F(MainControllerTest, WithoutTheServicesRemoteConfigurationIsSettledAtOnceAndNothingIsLogged) {
    struct Case {
        const char* name;
        bool enableFcm;
        firebase::DependencyStatus status;
    };
    const Case cases[] = {
        {"services switched off", false, firebase::DependencyStatus::Available},
        {"dependency check fails", true, firebase::DependencyStatus::UnavilableMissing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // Both settings come after Restart, which begins a fresh process, and before StartMain,
        // which acts on them.
        Consts::GameConfig::Instance().EnableFCM = c.enableFcm;
        firebase::FirebaseApp::settings().dependencyStatus = c.status;
        auto& main = StartMain();
        Advance(1);
        EXPECT_FALSE(main.IsFirebaseInitialized);
        // Done means settled, not successful: the loading screen waits for the remote
        // configuration, so a start without the services must still report it as finished.
        EXPECT_TRUE(main.IsCheckDependencyFirbaseDone);
        EXPECT_TRUE(main.IsRemoteConfigFetchDone);
        EXPECT_TRUE(main.RemoteConfigController->IsLoaded());
        EXPECT_EQ(Count("loading_start"), 0);
        // With the services switched off the check is not made, so there is no error to log
        // either; the failing check logs one.
        EXPECT_EQ(log->CountContaining("Could not resolve all Firebase dependencies: "), c.enableFcm ? 1 : 0);
        EXPECT_EQ(log->CountContaining("Received Registration Token: "), 0);
    }
    Consts::GameConfig::Instance().EnableFCM = true;
}

}  // namespace
}  // namespace flow_test
