// Boot to game: the loading screen's label and its gate (90 %, remote configuration settled, an
// app-open ad shown or more than 7 s passed, when the start may show one at all).
#include <gtest/gtest.h>

#include "board/GameController.h"
#include "data/RemoteConfigController.h"
#include "engine/core/Scene.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "FlowFixture.h"
#include "flow/LoadingController.h"
#include "scenes/GameScenes.h"
#include "sdk/AdSim.h"
#include "sdk/firebase/FirebaseApp.h"
#include "ui/UIGameController.h"

namespace flow_test {
namespace {

// Runs the boot, loading and game scenes on the deterministic clock and checks what holds the game
// scene back and which screen the player then meets. Each scene test sets the simulated ad or
// service behaviour first, loads the boot scene and watches the active scene while time passes.
// The label format is tested without any scene.
class LoadingTest : public FlowFixture {
protected:
    std::string ActiveScene() const {
        auto* s = engine::SceneManager::GetActiveScene();
        // There may be no active scene, so the pointer is checked before its name is read.
        return s ? s->name() : "";
    }
};

TEST(LoadingFormatTest, PercentIsAWholeNumberWithThousandsGroups) {
    struct Case {
        double percent;
        const char* want;
    };
    // Rounds to the nearest whole number, so 55.5 gives 56 and 99.6 already reads 100; the comma
    // appears from a thousand on.
    const Case cases[] = {{0, "0%"}, {33.4, "33%"}, {55.5, "56%"}, {99.6, "100%"}, {100, "100%"}, {123456.7, "123,457%"}};
    for (const auto& c : cases) EXPECT_EQ(LoadingController::FormatPercent(c.percent), c.want) << c.percent;
}

TEST_F(LoadingTest, WithoutAnAppOpenAdTheGameSceneWaitsForMoreThanSevenSeconds) {
    DataManager::Instance().UserData.SetIsFirstOpen(false);  // a returning player: app-open ads may show
    sdk::AdSim::Get().format(sdk::AdNetwork::AdMob, sdk::AdFormat::AppOpen).fill = sdk::FillRule::Sequence({false});
    engine::SceneManager::LoadScene(Scenes::BOOT);
    for (int i = 0; i < 30 && ActiveScene() != Scenes::LOADING; ++i) Frames(1);
    ASSERT_EQ(ActiveScene(), Scenes::LOADING);
    auto* loading = engine::FindObjectOfType<LoadingController>();
    ASSERT_NE(loading, nullptr);
    EXPECT_TRUE(loading->sliderBar->gameObject().activeSelf());
    Advance(1);
    EXPECT_EQ(loading->loadingText->text, "100%");  // loaded to 90 % long ago, shown as the whole bar
    EXPECT_NEAR(loading->sliderBar->value(), 1.0f, 1e-4);
    EXPECT_TRUE(Main().RemoteConfigController->IsLoaded());
    Advance(5.8);  // 6.8 s into the loading screen
    EXPECT_EQ(ActiveScene(), Scenes::LOADING);
    EXPECT_FALSE(loading->isTimeOut());
    Advance(0.5);  // 7.3 s: past 7 s and at most one 0.1 s step on
    EXPECT_EQ(ActiveScene(), Scenes::GAME);
    ASSERT_NE(Main().LevelSceneManager.get(), nullptr);
    ASSERT_NE(Main().Game.get(), nullptr);
    ASSERT_NE(Main().UIGame.get(), nullptr);
    EXPECT_EQ(Count("loading_end"), 1);
}

TEST_F(LoadingTest, AStartThatMayShowNoAppOpenAdDoesNotWaitForOne) {
    struct Case {
        const char* name;
        bool firstRun;
        bool accepted;  // the consent question is still due when false (the packaged switch is on)
    };
    const Case cases[] = {{"the player's first run", true, true}, {"the consent question comes first", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataManager::Instance().UserData.SetIsFirstOpen(c.firstRun);
        DataManager::Instance().UserData.SetIsAcceptGDPR(c.accepted);
        engine::SceneManager::LoadScene(Scenes::BOOT);
        Advance(1.5);
        EXPECT_EQ(ActiveScene(), Scenes::GAME);
        EXPECT_EQ(sdk::AdSim::Get().loadRequests(sdk::AdNetwork::AdMob, sdk::AdFormat::AppOpen), 0);
        Restart();
    }
}

TEST_F(LoadingTest, TheGameSceneWaitsForRemoteConfigurationToSettle) {
    // The dependency check takes 12 s; fetch-done comes only after it.
    firebase::FirebaseApp::settings().latencySeconds = 12;
    engine::SceneManager::LoadScene(Scenes::BOOT);
    // Well past the 7 s limit, so only the unsettled remote configuration can still hold the game
    // scene back.
    Advance(11.5);
    EXPECT_EQ(ActiveScene(), Scenes::LOADING);
    EXPECT_FALSE(Main().RemoteConfigController->IsLoaded());
    Advance(1.5);
    EXPECT_TRUE(Main().RemoteConfigController->IsLoaded());
    EXPECT_EQ(ActiveScene(), Scenes::GAME);
}

TEST_F(LoadingTest, ANewPlayerGoesStraightIntoClassicLevelOneAndAReturningOneSeesTheLobby) {
    ASSERT_TRUE(BootToGame());
    Frames(2);
    EXPECT_GT(Main().Game->BranchCount(), 0);
    EXPECT_EQ(Main().UIGame->layout(), UIGameController::Layout::Playing);
    EXPECT_EQ(Main().UIGame->LevelTitle->text, "LEVEL 1");
    const auto starts = Events("level_start");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0]["level_name"], "Classic1");
    EXPECT_EQ(starts[0]["day"], "0");
    EXPECT_EQ(starts[0]["session"], "1");
    EXPECT_FALSE(DataManager::Instance().SaveGameData.isFirstLoad);

    // The data folder stays, so the cleared isFirstLoad reaches the second run and leads to the
    // lobby.
    Restart();
    ASSERT_TRUE(BootToGame());
    Frames(2);
    EXPECT_EQ(Main().Game->BranchCount(), 0);
    EXPECT_EQ(Main().UIGame->layout(), UIGameController::Layout::Lobby);
    // The event log outlives the restart: this is still the first run's start, and the lobby adds
    // none.
    EXPECT_EQ(Count("level_start"), 1);
    const auto active = Events("general_user_active");
    ASSERT_EQ(active.size(), 2u);
    EXPECT_EQ(active[1]["session"], "2");
}

}  // namespace
}  // namespace flow_test
