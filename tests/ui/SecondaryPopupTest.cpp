// The small dialogs' buttons: the challenge announcement starts the challenge series with its
// own interstitial position, the new-version dialog stays open on Update, the rate dialog logs
// "not now" on close and restarts its stars on every show; the save-failure banner stays its
// time in real seconds, counted once level progression has started.
#include <gtest/gtest.h>

#include "support/UiFixture.h"
#include "data/IntegrationValues.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/storage/Preferences.h"
#include "flow/LevelSceneManager.h"
#include "ui/PopupChallengeMode.h"
#include "ui/PopupRate.h"
#include "ui/PopupSetting.h"
#include "ui/PopupUpdateNewVersion.h"
#include "ui/SaveFailureNotice.h"

namespace ui_test {
namespace {


class SecondaryPopupTest : public UiFixture {};

TEST_F(SecondaryPopupTest, TheSaveFailureBannerStaysSixRealSecondsOnceTheLevelsHaveStarted) {
    SaveFailureNotice::ResetForTest();
    Build();
    ASSERT_TRUE(levels->hasStarted());
    auto* notice = engine::FindObjectOfType<SaveFailureNotice>();
    ASSERT_NE(notice, nullptr);
    ASSERT_FALSE(notice->Banner->activeSelf());
    // The disk is full: the next write fails.
    ASSERT_TRUE(engine::Preferences::LimitPagesForTest(1));
    EXPECT_FALSE(engine::Preferences::SetString("SaveGameData", std::string(64 * 1024, 'x')));
    Frames(1);
    EXPECT_TRUE(notice->Banner->activeSelf());
    EXPECT_EQ(notice->Message->text, SaveFailureNotice::Text(engine::Application::persistentDataPath()));
    // The consent popup may hold the game clock: the banner counts real time.
    engine::Time::SetTimeScale(0);
    Advance(5.8);
    EXPECT_TRUE(notice->Banner->activeSelf());
    Advance(0.4);
    EXPECT_FALSE(notice->Banner->activeSelf());
    engine::Time::SetTimeScale(1);
    EXPECT_TRUE(SaveFailureNotice::Shown());
    SaveFailureNotice::ResetForTest();
}

TEST_F(SecondaryPopupTest, ChallengePlayStartsTheChallengeSeriesWithItsOwnAdPosition) {
    Consts::GameConfig::Instance().ShowInterWhenClickButton = true;
    Build();
    auto& popup = *popups->PopupChallengeMode;
    popup.Show();
    Frames(1);
    popup.BtnPlay->onClick.Invoke();
    EXPECT_EQ(analytics->AdInterPositionName, std::optional<std::string>("ClickPopupChallenge"));
    EXPECT_EQ(levels->mode, EMode::Challenge);
    EXPECT_FALSE(popup.IsShowing());
    const auto modes = Events("gameplay_mode");
    ASSERT_EQ(modes.size(), 1u);
    EXPECT_EQ(modes[0]["params"]["gamemode"]["value"], "challenge");
    const auto starts = Events("level_start");
    ASSERT_FALSE(starts.empty());
    EXPECT_EQ(starts.back()["params"]["level_name"]["value"], "Challenge1");
    Consts::GameConfig::Instance().ShowInterWhenClickButton = false;
}

TEST_F(SecondaryPopupTest, UpdateOpensTheStorePageAndTheDialogStays) {
    IntegrationValues::General::StoreUrl = "https://store.example/roost";
    Build();
    auto& popup = *popups->PopupUpdateNewVersion;
    popup.Show();
    Frames(1);
    const auto before = engine::Application::openedUrls().size();
    popup.BtnUpdate->onClick.Invoke();
    ASSERT_EQ(engine::Application::openedUrls().size(), before + 1);
    EXPECT_EQ(engine::Application::openedUrls().back(), "https://store.example/roost");
    EXPECT_TRUE(popup.IsShowing());
    IntegrationValues::General::StoreUrl.clear();
}

TEST_F(SecondaryPopupTest, RateCloseIsNotNowAndEveryShowStartsWithNoStar) {
    Build();
    auto& rate = *popups->PopupRate;
    rate.Show();
    Frames(1);
    // Leaves four stars picked on purpose, so the second showing has something to clear.
    rate.Box5Star->HandleRating(4);
    EXPECT_EQ(rate.Box5Star->GetNumStar(), 4);
    rate.OnClickClose();
    EXPECT_EQ(Events("rate_not_now").size(), 1u);
    // Closing counts as not now: it logs that event but does not mark the player as having rated.
    EXPECT_FALSE(settings().HasRate());
    rate.Show();
    Frames(1);
    EXPECT_EQ(rate.Box5Star->GetNumStar(), 0);
    for (const auto& star : rate.Box5Star->ArrStar) EXPECT_FALSE(star->IsLit());
    rate.OnClickRate();  // no star picked: rated with 0
    const auto submits = Events("rate_submit");
    ASSERT_EQ(submits.size(), 1u);
    EXPECT_EQ(submits[0]["params"]["rate_star"]["value"], 0);
    // Even a rating of 0 marks the player as having rated, unlike the close above.
    EXPECT_TRUE(settings().HasRate());
}

// A switch for a motor the machine lacks would do nothing: the desktop's settings show none,
// and the stored setting is left as the player set it (on a phone the switch is there).
class VibrationSwitchTest : public UiFixture, public ::testing::WithParamInterface<bool> {
protected:
    ~VibrationSwitchTest() override { engine::Application::SetSupportsVibration(false); }
};

TEST_P(VibrationSwitchTest, SettingsShowTheSwitchOnlyWhereTheMachineCanVibrate) {
    const bool canVibrate = GetParam();
    engine::Application::SetSupportsVibration(canVibrate);
    settings().SetVibration(true);
    Build();
    auto& popup = *popups->PopupSetting;
    popup.Show();
    Frames(1);
    EXPECT_EQ(popup.transform().Find("MainObj/Vibration") != nullptr, canVibrate);
    EXPECT_NE(popup.transform().Find("MainObj/Music"), nullptr);
    popup.OnClickClose();
    Frames(1);
    EXPECT_TRUE(settings().Vibration()) << "the stored setting is kept";
}

INSTANTIATE_TEST_SUITE_P(Machines, VibrationSwitchTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Phone" : "Desktop"; });

}  // namespace
}  // namespace ui_test
