// Level progression on the deterministic clock: loads of both series, index rules and coming
// soon, the challenge unlock, the rate schedule, the progression events and the network watch.
#include <gtest/gtest.h>

#include <algorithm>

#include "board/GameController.h"
#include "data/GameConfig.h"
#include "data/IntegrationValues.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/storage/Preferences.h"
#include "levels/LevelCatalogue.h"
#include "FlowFixture.h"
#include "core/GameInfo.h"
#include "tutorial/TutorialManager.h"
#include "ui/PopupChallengeMode.h"
#include "ui/PopupController.h"
#include "ui/PopupNoInternet.h"
#include "ui/PopupRate.h"
#include "ui/UIGameController.h"

namespace flow_test {
namespace {

using Consts::GameConfig;

// Drives the level scene manager through whole games without a player: a test opens the lobby or a
// first run, calls GotoLevel, WinLevel or LoadNextLevel, and reads the outcome from the stored
// records, the board's branch count, the screen layout and the logged events. Time moves through
// Advance and Frames, so a delay is checked just before and just after it is due. Level numbers
// passed to GotoLevel and shown in titles start at 1, while the stored and running indexes start
// at 0; level 2 is index 1.
class LevelSceneManagerTest : public FlowFixture {
protected:
    UserData& User() { return DataManager::Instance().UserData; }
    SaveGameData& Save() { return DataManager::Instance().SaveGameData; }
    PopupController& Popups() { return *Main().Popup; }
    /// A returning player: the game scene opens on the lobby.
    void StartInLobby(const std::function<void()>& configure = {}) {
        // Cleared before the scene starts, because a first load goes straight into Classic level
        // 1, which would put a board in play and a level_start in the event count before the test
        // begins.
        Save().isFirstLoad = false;
        StartGameScene(configure);
    }
    static void RateEvery(int first, int between) {
        Consts::GameConfig::Instance().FirstLevelShowRate = first;
        Consts::GameConfig::Instance().NumberLevelBetweenShowRate = between;
    }
    int ClassicCount() { return Levels().GetNumberClassicLevel(); }
};

TEST_F(LevelSceneManagerTest, FirstRunLoadsClassicLevelOneAndChecksItsTutorialAQuarterSecondLater) {
    StartGameScene();
    auto& game = *Main().Game;
    // A branch count above zero is how these tests tell that a board is loaded; lobby and coming
    // soon leave it at zero.
    EXPECT_GT(game.BranchCount(), 0);
    EXPECT_TRUE(game.freeBranchAfterSolve);
    EXPECT_EQ(Main().UIGame->LevelMode->text, "Classic");
    EXPECT_EQ(Count("tutorial_begin"), 1);
    ASSERT_NE(Tutorial::TutorialManager::Instance(), nullptr);
    Advance(0.2);
    EXPECT_FALSE(log->Contains("Start running tutorial TutorialLevel1"));
    Advance(0.1);
    EXPECT_EQ(log->Count("Start running tutorial TutorialLevel1"), 1);
    // The check runs on real time, also with the game clock stopped.
    runtime->timeScale = 0;
    Levels().GotoLevel(2);
    Advance(0.3);
    EXPECT_EQ(log->Count("Start running tutorial TutorialLevel2"), 1);
    EXPECT_EQ(Count("tutorial_begin"), 1);  // only while the classic index is 0
}

// Bests stored before boards were kept with them: level 1's board is the one shipped before,
// level 2's is not (it was made again so that it cannot be lost).
TEST_F(LevelSceneManagerTest, ABestWonOnABoardTheSeriesNoLongerHasIsDroppedWhenTheSeriesIsFirstLoaded) {
    // The keys are indexes, so "0":5 is a best of 5 for level 1 and "1":6 a best of 6 for level 2.
    // Neither entry names a board.
    engine::Preferences::SetString("BestMoves", R"({"classic":{"0":5,"1":6},"challenge":{}})");
    // Drops the records already in memory, so that the next use reads the text just stored.
    DataManager::Reset();
    StartGameScene();
    const auto& best = DataManager::Instance().BestMoves;
    EXPECT_EQ(best.Of(EMode::Classic, 0), 5);
    EXPECT_FALSE(best.Of(EMode::Classic, 1).has_value());
    const auto level1 = Puzzle::LevelCatalogue::Instance().ClassicBoard(0);
    ASSERT_TRUE(level1.has_value());
    EXPECT_EQ(best.BoardOf(EMode::Classic, 0), level1);
    EXPECT_EQ(engine::Preferences::Get("BestMoves"), best.ToJsonText()) << "stored at once";
}

TEST_F(LevelSceneManagerTest, ANegativeStoredIndexReadsAsZero) {
    // Stored before the scene starts, since the manager takes its indexes from the record at that
    // point; the values checked below are the manager's own.
    User().SetCurrentLevel(-3);
    User().SetCurrentChallengeLevel(-1);
    StartInLobby();
    EXPECT_EQ(Levels().CurrentLevel(), 0);
    EXPECT_EQ(Levels().CurrentChallengeLevel(), 0);
}

TEST_F(LevelSceneManagerTest, WinningTheLastLevelLeadsToComingSoonAndAWinThereWrapsToZero) {
    StartInLobby();
    const int count = ClassicCount();
    ASSERT_GT(count, 0);
    // With 10 levels this starts index 9; the win moves the index to 10, one past the end, where
    // LoadNextLevel finds no level and shows coming soon.
    Levels().GotoLevel(count);
    EXPECT_GT(Main().Game->BranchCount(), 0);
    Levels().WinLevel();
    EXPECT_EQ(User().CurrentLevel(), count);
    Levels().LoadNextLevel();
    EXPECT_TRUE(Levels().isFinished);
    EXPECT_EQ(Main().UIGame->layout(), UIGameController::Layout::ComingSoon);
    EXPECT_EQ(Main().Game->BranchCount(), 0);
    Levels().LoadNextLevel();  // Play again: coming soon again, no level data asked for
    EXPECT_EQ(Main().Game->BranchCount(), 0);
    EXPECT_EQ(Count("level_start"), 1);
    // The index still stands at the level count here, and a win from there goes back to 0 instead
    // of one further.
    Levels().WinLevel();
    EXPECT_EQ(User().CurrentLevel(), 0);
}

TEST_F(LevelSceneManagerTest, GotoLevelAcceptsOnlyNumbersOfTheSeries) {
    StartInLobby();
    const int count = ClassicCount();
    // The nearest numbers outside 1 to count, on both sides, and a negative one; each must leave
    // the index, the empty lobby board and the event log as they were.
    for (int bad : {0, -1, count + 1}) {
        Levels().GotoLevel(bad);
        EXPECT_EQ(Levels().CurrentLevel(), 0) << bad;
        EXPECT_EQ(Main().Game->BranchCount(), 0) << bad;
    }
    EXPECT_EQ(Count("level_start"), 0);
    Levels().GotoLevel(count);
    EXPECT_EQ(Levels().CurrentLevel(), count - 1);
    EXPECT_EQ(User().CurrentLevel(), count - 1);
    const auto starts = Events("level_start");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0]["level_name"], "Classic" + std::to_string(count));
}

TEST_F(LevelSceneManagerTest, ReplayStoresTheIndexAndStartsTheSameLevelAgain) {
    StartInLobby();
    Levels().GotoLevel(2);
    User().SetCurrentLevel(0);  // whatever the record says, replay writes the current index back
    Levels().CalculateReplay();
    EXPECT_EQ(User().CurrentLevel(), 1);
    Levels().LoadNextLevel();
    const auto starts = Events("level_start");
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[1]["level_name"], "Classic2");
}

TEST_F(LevelSceneManagerTest, ChallengeLevelsKeepTheirSolvedBranchesAndAdvanceTheirOwnIndex) {
    StartInLobby();
    Levels().mode = EMode::Challenge;
    Levels().LoadNextLevel();
    EXPECT_FALSE(Main().Game->freeBranchAfterSolve);
    EXPECT_EQ(Main().UIGame->LevelMode->text, "Challenge");
    EXPECT_EQ(Main().UIGame->LevelTitle->text, "LEVEL 1");
    Levels().WinLevel();
    // One win moves index and completed count of the challenge series from 0 to 1 and leaves both
    // classic values at 0.
    EXPECT_EQ(Levels().CurrentChallengeLevel(), 1);
    EXPECT_EQ(User().CurrentChallengeLevel(), 1);
    EXPECT_EQ(Levels().CurrentLevel(), 0);
    EXPECT_EQ(Save().NumChallengeCompleted, 1);
    EXPECT_EQ(Save().NumLevelCompleted, 0);
    const auto starts = Events("level_start");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0]["level_name"], "Challenge1");
}

TEST_F(LevelSceneManagerTest, StartingTheUnlockLevelShowsTheChallengePopupHalfASecondLaterOnce) {
    GameConfig::Instance().levelUnlockChallenge = 3;
    StartInLobby();
    auto& popup = *Popups().PopupChallengeMode;
    Levels().GotoLevel(2);
    Advance(1);
    EXPECT_FALSE(popup.IsShowing());
    Levels().GotoLevel(3);
    Levels().GotoLevel(3);  // a replay within the delay plans it a second time
    Advance(0.4);
    EXPECT_FALSE(popup.IsShowing());
    EXPECT_FALSE(Save().unlockChallenge);
    Advance(0.2);
    EXPECT_TRUE(popup.IsShowing());
    EXPECT_TRUE(Save().unlockChallenge);
    // Two showings were planned; hiding the first and waiting another second proves that the
    // duplicate does not bring the popup back.
    popup.Hide();
    Advance(1);
    EXPECT_FALSE(popup.IsShowing());
    // With the challenge mode already unlocked, starting the unlock level again plans no popup.
    Levels().GotoLevel(3);
    Advance(1);
    EXPECT_FALSE(popup.IsShowing());
}

TEST_F(LevelSceneManagerTest, TheRatePopupComesAtTheFirstLevelAndThenEveryNLevelsUntilRated) {
    StartInLobby([] { RateEvery(1, 2); });
    auto& popup = *Popups().PopupRate;
    // Capped at the series length, because a win past the last level wraps the index to 0 and
    // would break the count. A series of 12 gives 11 wins, one of 40 gives 29.
    int wins = std::min(ClassicCount(), 29);
    if (wins % 2 == 0) --wins;  // end on a due win for the challenge part below
    ASSERT_GT(wins, 0);
    std::vector<int> shownAt;
    for (int i = 0; i < wins; ++i) {
        Levels().WinLevel();
        // The popup follows its win by one second, so it is absent at 0.9 s and, on a due index,
        // present at 1.1 s.
        Advance(0.9);
        EXPECT_FALSE(popup.IsShowing());
        Advance(0.2);
        if (popup.IsShowing()) shownAt.push_back(Levels().CurrentLevel());
        popup.Hide();
    }
    std::vector<int> want;
    for (int index = 1; index <= wins; index += 2) want.push_back(index);
    EXPECT_EQ(shownAt, want);

    // Challenge wins leave the classic index where it stands, here at a due value (the last
    // classic win reached one): each one shows the popup again.
    ASSERT_EQ(shownAt.back(), Levels().CurrentLevel());
    Levels().mode = EMode::Challenge;
    for (int i = 0; i < 2; ++i) {
        Levels().WinLevel();
        Advance(1.1);
        EXPECT_TRUE(popup.IsShowing()) << i;
        popup.Hide();
    }

    // The classic index is still at a due value and the mode is unchanged, so the rating alone is
    // what keeps the popup away.
    DataManager::Instance().SettingData.SetHasRate(true);
    Levels().WinLevel();
    Advance(1.1);
    EXPECT_FALSE(popup.IsShowing());
}

TEST_F(LevelSceneManagerTest, ARunStartingPastTheFirstRateLevelPlansTheNextOneAnIntervalAhead) {
    User().SetCurrentLevel(30);
    StartInLobby([] { RateEvery(5, 10); });
    // Index 30 is past the first rate level 5. The next one is counted from where the player
    // stands, 30 + 10 = 40, not along 5, 15, 25, 35.
    EXPECT_EQ(Levels().LevelForRate(), 40);
}

TEST_F(LevelSceneManagerTest, SuccessEventsMarkEveryFifthWinUpToFiftyAtTheEndOfTheFrame) {
    StartInLobby();
    struct Case {
        EMode mode;
        int before;
        const char* event;  // nullptr: none
    };
    // The win adds one to before: 4 becomes 5 and logs, 5 becomes 6 and does not. 49 becomes 50,
    // the last one that logs; 54 becomes 55, a multiple of five but past fifty.
    const Case cases[] = {
        {EMode::Classic, 4, "campaign_complete_level_5"},
        {EMode::Classic, 5, nullptr},
        {EMode::Classic, 49, "campaign_complete_level_50"},
        {EMode::Classic, 54, nullptr},
        {EMode::Challenge, 9, "campaign_complete_challenge_10"},
        {EMode::Challenge, 50, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        Levels().mode = c.mode;
        Save().NumLevelCompleted = c.mode == EMode::Classic ? c.before : 0;
        Save().NumChallengeCompleted = c.mode == EMode::Challenge ? c.before : 0;
        // Events pile up over the cases, so the totals before and after are compared. The sum also
        // takes in the names for 6, 55 and 51, which a wrong rule would log, so an unwanted event
        // shows as well.
        const int campaignsBefore = Count("campaign_complete_level_5") + Count("campaign_complete_level_50") +
                                    Count("campaign_complete_challenge_10") + Count("campaign_complete_level_55") +
                                    Count("campaign_complete_challenge_51") + Count("campaign_complete_level_6");
        Levels().WinLevel();
        if (c.event) {
            EXPECT_EQ(Count(c.event), 0);  // not before the frame ends
        }
        Frames(1);
        const int campaignsAfter = Count("campaign_complete_level_5") + Count("campaign_complete_level_50") +
                                   Count("campaign_complete_challenge_10") + Count("campaign_complete_level_55") +
                                   Count("campaign_complete_challenge_51") + Count("campaign_complete_level_6");
        EXPECT_EQ(campaignsAfter - campaignsBefore, c.event ? 1 : 0);
        if (c.event) {
            const auto events = Events(c.event);
            ASSERT_FALSE(events.empty());
            EXPECT_TRUE(events.back().contains("day"));
            EXPECT_TRUE(events.back().contains("session"));
        }
    }
}

TEST_F(LevelSceneManagerTest, TutorialCompleteFollowsTheWinThatBringsTheClassicIndexToTwo) {
    StartInLobby();
    // The index goes 0 to 1 here, which is not yet enough; the second win takes it to 2, and the
    // third to 3, where the event must not come again.
    Levels().WinLevel();
    Frames(1);
    EXPECT_EQ(Count("tutorial_complete"), 0);
    Levels().WinLevel();
    EXPECT_EQ(Count("tutorial_complete"), 0);
    Frames(1);
    EXPECT_EQ(Count("tutorial_complete"), 1);
    Levels().WinLevel();
    Frames(1);
    EXPECT_EQ(Count("tutorial_complete"), 1);
}

TEST_F(LevelSceneManagerTest, DayAndSessionEventsStopAfterThirty) {
    StartInLobby();
    struct Case {
        int day, session;
        bool dayChange;
        bool wantDay, wantSession;
    };
    // Thirty is still reported and 31 is not. The last row has day 12, within the limit, but no
    // day change, so it logs no day event; its session 40 is over the limit by itself.
    const Case cases[] = {
        {0, 1, true, true, true},      // the first run ever: day 0, session 1
        {30, 30, true, true, true},
        {31, 31, true, false, false},
        {12, 40, false, false, false},  // same day as the last run
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day);
        Save().UserActiveDay = c.day;
        Save().UserActiveSession = c.session;
        GameInfo::IsCampaignDayChange = c.dayChange;
        const std::string day = "campaign_day_" + std::to_string(c.day);
        const std::string session = "campaign_session_" + std::to_string(c.session);
        const int daysBefore = Count(day), sessionsBefore = Count(session);
        // A second manager on the running services stands for another run without a restart; its
        // start sends the events within one frame.
        engine::GameObject::Create("AnotherRun")->AddComponent<LevelSceneManager>(Main().Services());
        Frames(1);
        EXPECT_EQ(Count(day) - daysBefore, c.wantDay ? 1 : 0);
        EXPECT_EQ(Count(session) - sessionsBefore, c.wantSession ? 1 : 0);
        const auto active = Events("general_user_active");
        ASSERT_FALSE(active.empty());
        EXPECT_EQ(active.back()["day"], std::to_string(c.day));
        EXPECT_EQ(active.back()["session"], std::to_string(c.session));
    }
}

TEST_F(LevelSceneManagerTest, TheNetworkWatchStartsAtTheConfiguredLevelAndOkClosesThePopupOnceBack) {
    StartInLobby();
    auto& popup = *Popups().PopupNoInternet;
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    Frames(3);
    EXPECT_FALSE(popup.IsShowing());  // level 1 is below level_start_check_internet

    // Starting this level is what begins the watch; the network has been off since before, so one
    // frame is enough to show the popup.
    Levels().GotoLevel(Consts::GameConfig::Instance().LevelStartCheckInternet);
    Frames(1);
    EXPECT_TRUE(popup.IsShowing());
    EXPECT_TRUE(GameInfo::IsPopupNoInternetShow);
    popup.HandleClickOk();  // still offline: back at once
    EXPECT_TRUE(popup.IsShowing());

    log->Clear();
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    popup.HandleClickOk();
    EXPECT_FALSE(popup.IsShowing());
    EXPECT_FALSE(GameInfo::IsPopupNoInternetShow);
    EXPECT_EQ(log->Count("==> Reload reward and inter ads"), 1);
    EXPECT_EQ(log->CountContaining("==> Check Internet: "), 1);
    Frames(3);
    EXPECT_FALSE(popup.IsShowing());
}

TEST_F(LevelSceneManagerTest, WithTheRealProbeTheFirstProbeComesAMinuteIntoTheWatch) {
    StartInLobby([] {
        Consts::GameConfig::Instance().CheckOnlyInternetReachAbility = false;
        // The probe counts game time, which the consent dialog would hold.
        DataManager::Instance().UserData.SetIsAcceptGDPR(true);
    });
    http->Set(IntegrationValues::General::ProbeUrl, {200, "<p>" + IntegrationValues::General::ProbeMarker + "</p>"});
    Levels().GotoLevel(Consts::GameConfig::Instance().LevelStartCheckInternet);
    // 59 s and 61 s enclose the first probe; entering the level sends none by itself.
    Advance(59);
    EXPECT_TRUE(http->requested().empty());
    Advance(2);
    EXPECT_EQ(http->requested().size(), 1u);
    EXPECT_FALSE(Popups().PopupNoInternet->IsShowing());
    // A captive portal: the next probe fails and the popup comes up.
    http->Set(IntegrationValues::General::ProbeUrl, {200, "<p>Please log in</p>"});
    Advance(60);
    EXPECT_EQ(http->requested().size(), 2u);
    EXPECT_TRUE(Popups().PopupNoInternet->IsShowing());
    EXPECT_TRUE(GameInfo::IsLatestCheckInternetFail);
}

}  // namespace
}  // namespace flow_test

namespace flow_test {
namespace {

class LevelTutorialStartTest : public FlowFixture {};

TEST_F(LevelTutorialStartTest, ALevelReplacedWithinAQuarterSecondStartsOnlyTheNewLevelsTutorial) {
    StartGameScene();
    // Lets the tutorial check of the opening level pass first, so that before already holds it and
    // the later count measures the two GotoLevel calls.
    Advance(0.5);
    const int before = log->Count("Start running tutorial TutorialLevel1");
    MainController::Instance()->LevelSceneManager->GotoLevel(1);
    // The first load would have its check at 0.25 s, the second at 0.35 s. Replacing the level at
    // 0.1 s leaves the second check alone to start the tutorial.
    Advance(0.1);
    MainController::Instance()->LevelSceneManager->GotoLevel(1);  // a replay right away
    Advance(0.5);
    EXPECT_EQ(log->Count("Start running tutorial TutorialLevel1"), before + 1);
}

}  // namespace
}  // namespace flow_test
