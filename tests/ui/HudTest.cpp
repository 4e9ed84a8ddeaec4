// The HUD: helper allowances, the shuffle look, interstitial requests, layouts and the banner area.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "ads/AdController.h"
#include "support/UiFixture.h"
#include "engine/render/Screen.h"
#include "engine/render/TextCache.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "levels/LevelCatalogue.h"
#include "ui/ButtonItem.h"
#include "ui/PopupPause.h"
#include "ui/PopupSetting.h"

namespace ui_test {
namespace {

using Consts::GameConfig;

// Runs the HUD on a built scene and reads back what the player would see, what is saved and what
// is logged. The tests set the save, the configuration and the screen before or after Build, bring
// up a level, the lobby or another layout, then call the HUD's handlers or tap a button by name. A
// helper use has two halves: the click handler spends a free use or asks for an ad, and the reward
// handler, called here by the test itself, does the paid work. Advance and Frames move time on, so
// delayed effects are checked before and after their moment.
class HudTest : public UiFixture {
protected:
    // Reads the button's own active flag, so a helper counts as visible even if an object above it
    // is switched off. A missing button counts as not visible.
    static bool Visible(const engine::Ref<ButtonItem>& b) { return b && b->gameObject().activeSelf(); }
    // False for a missing button as well as for one that is switched off, so a false result alone
    // does not show that the helper exists.
    static bool Interactable(const engine::Ref<ButtonItem>& b) { return b && b->button && b->button->interactable; }
    // Has no null guard, unlike the two above: use it after Build and on helpers that carry a
    // count.
    static std::string CountText(const engine::Ref<ButtonItem>& b) { return b->itemCount->text; }
    // The bar's offset from its anchor. Tests take it at rest first and compare with that, so they
    // do not depend on the layout's own numbers.
    float PanelTopY() const {
        return hud->PanelTop->GetComponent<engine::ui::RectTransform>()->anchoredPosition().y;
    }
};

// Follows freeUndo through 1, 0 and -1: the first click spends the free use at once, the second
// spends nothing, and the reward takes one off although none is left.
TEST_F(HudTest, FreeUndoThenAdLookThenAPaidUndoLeavesTheCountBelowZero) {
    save().freeUndo = 1;
    Build();
    StartLevel();
    Tap(0);
    Tap(2);  // the orange bird flies to the empty branch
    // The move must have finished before it can be undone.
    Advance(2);
    ASSERT_TRUE(game->CanUndo());
    hud->OnClickUndo();
    EXPECT_EQ(game->HistoryCount(), 0);
    EXPECT_EQ(save().freeUndo, 0);
    EXPECT_TRUE(hud->BtnUndo->IsAdType()) << "no free use left: the ad badge shows";

    // Gives the undone move time to settle before the same two branches are tapped again.
    Advance(2);
    Tap(0);
    Tap(2);
    Advance(2);
    ASSERT_TRUE(game->CanUndo());
    hud->OnClickUndo();
    // Nothing happens until the ad has been watched; the request names its position.
    EXPECT_EQ(game->HistoryCount(), 1);
    EXPECT_EQ(save().freeUndo, 0);
    EXPECT_EQ(analytics->AdVideoPositionName, std::optional<std::string>("Undo"));
    EXPECT_EQ(main->AdController->rewardRequester(), hud->BtnUndo.get()) << "the button goes down with the request";

    // Plays the part of the watched ad. The buttons are then refreshed by hand before the badge is
    // read.
    hud->OnRewardUndo();
    hud->UpdateItemButtons();
    EXPECT_EQ(game->HistoryCount(), 0);
    // A paid use is counted like a free one, so code that reads this number has to take anything
    // at or below zero as "no free use left", not zero alone.
    EXPECT_EQ(save().freeUndo, -1);
    EXPECT_TRUE(hud->BtnUndo->IsAdType());
}

// With an empty history the click has to stop before both of its outcomes: the two free uses stay
// and no ad is asked for.
TEST_F(HudTest, UndoWithoutHistorySpendsNothing) {
    save().freeUndo = 2;
    Build();
    StartLevel();
    hud->OnClickUndo();
    EXPECT_EQ(save().freeUndo, 2);
    EXPECT_EQ(analytics->AdVideoPositionName, std::nullopt);
}

TEST_F(HudTest, ShufflePressedTwiceEntersAndLeavesShuffleModeAndSpendsNothing) {
    save().freeShuffle = 1;
    Build();
    StartLevel();
    const float rest = PanelTopY();
    hud->OnClickShuffle();
    // Long enough for the top bar's slide to end; the position below is that of a bar at rest.
    Advance(0.3);
    EXPECT_TRUE(game->IsShuffleMode());
    EXPECT_TRUE(hud->shuffleText->gameObject().activeSelf());
    EXPECT_FALSE(hud->BtnPause->interactable);
    EXPECT_NEAR(PanelTopY(), rest + UIGameController::SHUFFLE_PANEL_SHIFT, 0.5f);

    hud->OnClickShuffle();
    Advance(0.3);
    EXPECT_FALSE(game->IsShuffleMode());
    EXPECT_FALSE(hud->shuffleText->gameObject().activeSelf());
    EXPECT_TRUE(hud->BtnPause->interactable);
    EXPECT_NEAR(PanelTopY(), rest, 0.5f);
    // Turning the mode on is not yet a use. The free shuffle survives a change of mind, in the
    // save and on the label.
    EXPECT_EQ(save().freeShuffle, 1);
    EXPECT_EQ(CountText(hud->BtnShuffle), "1");
}

// Guards against moving the bar by a relative step on each call: a second switch-off would then
// leave it one SHUFFLE_PANEL_SHIFT from its place.
TEST_F(HudTest, TheBoardEndingTheLookTwiceDoesNotPushTheTopBarAway) {
    Build();
    StartLevel();
    const float rest = PanelTopY();
    hud->TurnOnUIShuffle();
    hud->TurnOffUIShuffle();
    hud->TurnOffUIShuffle();
    Advance(0.3);
    EXPECT_NEAR(PanelTopY(), rest, 0.5f);
}

// With no free shuffle the click leaves the mode off, and the reward handler turns it on together
// with its text.
TEST_F(HudTest, PaidShuffleWaitsForTheAdThenTurnsShuffleModeOn) {
    save().freeShuffle = 0;
    Build();
    StartLevel();
    hud->OnClickShuffle();
    EXPECT_FALSE(game->IsShuffleMode());
    EXPECT_EQ(analytics->AdVideoPositionName, std::optional<std::string>("Shuffle"));
    hud->OnRewardShuffle();
    EXPECT_TRUE(game->IsShuffleMode());
    EXPECT_TRUE(hud->shuffleText->gameObject().activeSelf());
    // One reward, one event: neither the click nor the mode change adds another.
    ASSERT_EQ(Events("ad_video_reward").size(), 1u);
}

// The branch count goes +1, +1, +2 while freeBranch goes 1, 0, 0, -1. The new branch counts within
// the same call, so no time has to pass before the checks.
TEST_F(HudTest, AddBranchIsFreeOnceThenPaid) {
    save().freeBranch = 1;
    Build();
    StartLevel();
    const int before = game->BranchCount();
    hud->OnClickAddBranch();
    EXPECT_EQ(game->BranchCount(), before + 1);
    EXPECT_EQ(save().freeBranch, 0);
    EXPECT_TRUE(hud->BtnAddBranch->IsAdType());

    hud->OnClickAddBranch();
    EXPECT_EQ(game->BranchCount(), before + 1) << "a paid use waits for the ad";
    EXPECT_EQ(analytics->AdVideoPositionName, std::optional<std::string>("AddBranch"));
    hud->OnRewardAddBranch();
    EXPECT_EQ(game->BranchCount(), before + 2);
    EXPECT_EQ(save().freeBranch, -1);
}

TEST_F(HudTest, AddBranchAtTheBranchLimitDoesNothing) {
    save().freeBranch = 3;
    Build();
    // One full branch and eleven empty ones make twelve, where the board takes no more.
    StartLevel({{0, 0, 0, 0}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}});
    ASSERT_FALSE(game->CanAddBranch());
    hud->UpdateItemButtons();
    EXPECT_FALSE(Interactable(hud->BtnAddBranch));
    // Called directly, past the switched-off button, so the handler itself has to check the limit
    // before it spends a free use.
    hud->OnClickAddBranch();
    EXPECT_EQ(save().freeBranch, 3);
}

TEST_F(HudTest, ReplayAsksForAnInterstitialEvenWithButtonInterstitialsOff) {
    Consts::GameConfig::Instance().ShowInterWhenClickButton = false;
    Build();
    StartLevel();
    hud->OnClickPause();
    // Also shows that the name is still unset, so the one read after the replay can only come from
    // the replay.
    EXPECT_EQ(analytics->AdInterPositionName, std::nullopt) << "Pause asks only when the setting is on";
    hud->OnClickReplay();
    EXPECT_EQ(analytics->AdInterPositionName, std::optional<std::string>("ClickBtnReplay"));
    // Replay loads the level from the catalogue, where classic levels are numbered from 1; the
    // saved index starts at 0, so a fresh save means level 1.
    EXPECT_EQ(game->BranchCount(), static_cast<int>(Puzzle::LevelCatalogue::Instance().GetClassicLevelData(1).size()))
        << "the stored level starts again";
    EXPECT_EQ(hud->LevelTitle->text, "LEVEL 1");
}

// A button's object name and the position its tap must report. The position is a string of its own
// and cannot be built from the name: BtnShopLobby reports ClickBtnShopHome.
struct PositionCase {
    const char* button;
    const char* position;
};

class InterstitialPositionTest : public HudTest, public ::testing::WithParamInterface<PositionCase> {};

TEST_P(InterstitialPositionTest, ATapNamesItsInterstitialPositionWhenTheSettingIsOn) {
    Consts::GameConfig::Instance().ShowInterWhenClickButton = true;
    Build();
    // Picks the layout in which the button can be tapped. Names with "Lobby" in them and the three
    // listed here belong to the lobby; the others need a running level. A new lobby button with
    // another kind of name has to be added here.
    const bool lobby = std::string(GetParam().button).find("Lobby") != std::string::npos ||
                       std::string(GetParam().button) == "BtnPlay" || std::string(GetParam().button) == "BtnSettings" ||
                       std::string(GetParam().button) == "BtnChallenge";
    // Level 1 is reached from the start, so Challenge is unlocked. This has to come before the
    // lobby is laid out, because that is when the lock is decided.
    GameConfig::Instance().levelUnlockChallenge = 1;
    if (lobby) hud->SetUIOnLobby();
    else StartLevel();
    // Lets the layout settle, so that the tap by name lands on a button that is in place.
    Frames(1);
    ASSERT_TRUE(engine::ui::EventSystem::Tap(GetParam().button)) << GetParam().button;
    EXPECT_EQ(analytics->AdInterPositionName, std::optional<std::string>(GetParam().position));
}

// The button's name becomes the test's suffix, so it must be unique in this list and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Buttons, InterstitialPositionTest,
                         ::testing::Values(PositionCase{"BtnPause", "ClickBtnPause"}, PositionCase{"BtnShop", "ClickBtnShopp"},
                                           PositionCase{"BtnShopLobby", "ClickBtnShopHome"},
                                           PositionCase{"BtnSettings", "ClickBtnSettings"},
                                           PositionCase{"BtnPlay", "ClickBtnPlay"},
                                           PositionCase{"BtnChallenge", "ClickBtnChallenge"},
                                           PositionCase{"BtnReplay", "ClickBtnReplay"}),
                         [](const auto& info) { return std::string(info.param.button); });

TEST_F(HudTest, TappingPlayInTheLobbyStartsTheClassicLevelAndLogsTheMode) {
    Build();
    hud->SetUIOnLobby();
    Frames(1);
    // Set to the other mode first; otherwise the Classic check below would pass even if the tap
    // left the mode alone.
    levels->mode = EMode::Challenge;
    ASSERT_TRUE(engine::ui::EventSystem::Tap("BtnPlay"));
    Frames(1);
    EXPECT_EQ(levels->mode, EMode::Classic);
    EXPECT_EQ(hud->layout(), UIGameController::Layout::Playing);
    EXPECT_FALSE(hud->LobbyMenu->activeSelf());
    EXPECT_EQ(hud->LevelTitle->text, "LEVEL 1");
    EXPECT_EQ(hud->LevelMode->text, "Classic");
    const auto modes = Events("gameplay_mode");
    // Stops the test here if the event is missing, before the first entry is read.
    ASSERT_EQ(modes.size(), 1u);
    EXPECT_EQ(modes[0]["params"]["gamemode"]["value"], "classic");
}

// classicIndex counts from 0 while the helper levels count from 1: index 2 is level 3, the first
// with undo.
struct VisibilityCase {
    int classicIndex;
    EMode mode;
    bool undo, branch, shuffle;
};

class HelperVisibilityTest : public HudTest, public ::testing::WithParamInterface<VisibilityCase> {};

// Helpers open by the player's progress in the classic series, whichever series is being played.
// With classic index 4 in Challenge mode the number is 5, so undo and the extra branch show and
// shuffle (7) does not.
TEST_P(HelperVisibilityTest, HelpersFollowTheClassicNumberInBothSeries) {
    const auto c = GetParam();
    user().SetCurrentLevel(c.classicIndex);
    GameConfig::Instance().LevelForUndoHelper = 3;
    GameConfig::Instance().LevelForBranchHelper = 5;
    GameConfig::Instance().LevelForShuffleHelper = 7;
    Build();
    // The title gets index 0 in both modes. If the helpers went by the level in the title, none
    // would show in any case here.
    hud->SetLevelTitle(0, c.mode);
    hud->SetUIOnPlaying();
    Frames(1);  // the layout settles at the end of the frame
    EXPECT_EQ(Visible(hud->BtnUndo), c.undo);
    EXPECT_EQ(Visible(hud->BtnAddBranch), c.branch);
    EXPECT_EQ(Visible(hud->BtnShuffle), c.shuffle);
    EXPECT_FALSE(Interactable(hud->BtnUndo)) << "undo waits for the first move";
}

// The cases sit on the thresholds: numbers 3, 5 and 7 each bring in one more helper, while 1 and 2
// are still below the first.
INSTANTIATE_TEST_SUITE_P(Numbers, HelperVisibilityTest,
                         ::testing::Values(VisibilityCase{0, EMode::Classic, false, false, false},
                                           VisibilityCase{2, EMode::Classic, true, false, false},
                                           VisibilityCase{1, EMode::Challenge, false, false, false},
                                           VisibilityCase{4, EMode::Challenge, true, true, false},
                                           VisibilityCase{6, EMode::Classic, true, true, true}),
                         [](const auto& info) {
                             return std::string(info.param.mode == EMode::Classic ? "Classic" : "Challenge") +
                                    "Index" + std::to_string(info.param.classicIndex);
                         });

// Checks at 1.9 s, 2.05 s and 2.45 s after the layout call: still hidden, just appearing, fully
// grown.
TEST_F(HudTest, ThePlayingEntryBringsTheTopButtonsInAfterTwoSeconds) {
    Build();
    hud->SetUIOnPlaying();
    Advance(1.9);
    EXPECT_FALSE(hud->BtnPause->gameObject().activeSelf());
    EXPECT_FALSE(hud->BtnReplay->gameObject().activeSelf());
    Advance(0.15);
    ASSERT_TRUE(hud->BtnPause->gameObject().activeSelf());
    // Only about 0.05 s into the growth, so the scale must still be well short of 1; a button that
    // popped in at full size would fail.
    EXPECT_LT(hud->BtnPause->transform().localScale().x, 0.95f) << "it grows in from 0.8";
    Advance(0.4);
    EXPECT_NEAR(hud->BtnShop->transform().localScale().x, 1, 1e-3);
    EXPECT_TRUE(hud->BtnReplay->gameObject().activeSelf());
}

// Index 13 is level 14, one short of the unlock level; index 14 is level 15 and opens Challenge.
// The unlock level itself is included.
TEST_F(HudTest, TheChallengeLabelAndLockFollowTheUnlockLevel) {
    GameConfig::Instance().levelUnlockChallenge = 15;
    user().SetCurrentLevel(13);
    Build();
    hud->SetUIOnLobby();
    EXPECT_EQ(hud->BtnChallengeLevel->text, "Unlock at level 15");
    EXPECT_FALSE(hud->BtnChallenge->interactable);
    EXPECT_EQ(hud->BtnPlayLevel->text, "Level 14");

    user().SetCurrentLevel(14);
    // The labels and the lock are worked out when the lobby is laid out, so a change in progress
    // shows after this call.
    hud->SetUIOnLobby();
    const int challenges = Puzzle::LevelCatalogue::Instance().NumberChallengeLevel();
    EXPECT_EQ(hud->BtnChallengeLevel->text, "Level 1/" + std::to_string(challenges));
    EXPECT_TRUE(hud->BtnChallenge->interactable);
}

TEST_F(HudTest, SwitchedOffButtonsAnswerATapAndLookGreyNotSeeThrough) {
    GameConfig::Instance().levelUnlockChallenge = 15;
    user().SetCurrentLevel(13);
    Build();
    hud->SetUIOnLobby();
    // Sent straight to the button, which is not interactable: it must still answer, with a pulse
    // instead of a start.
    hud->BtnChallenge->OnPointerClick({});
    EXPECT_EQ(hud->BtnChallengeLevel->text, "Unlock at level 15") << "the same words as the label at rest";
    float biggest = 0;
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        // The pulse rises and falls, so the largest scale over 40 frames is kept; one sample could
        // miss the peak.
        biggest = std::max(biggest, hud->BtnChallengeLevel->transform().localScale().x);
    }
    EXPECT_GT(biggest, 1.1f) << "the label pulses";
    EXPECT_EQ(hud->layout(), UIGameController::Layout::Lobby) << "a locked Challenge starts nothing";
    // The pulse must leave nothing behind: after it the words are unchanged and the scale is
    // exactly 1.
    Advance(2.5);
    EXPECT_EQ(hud->BtnChallengeLevel->text, "Unlock at level 15");
    EXPECT_FLOAT_EQ(hud->BtnChallengeLevel->transform().localScale().x, 1);

    StartLevel();
    Advance(0.1);
    engine::ui::Button& undo = *hud->BtnUndo->button;
    ASSERT_FALSE(undo.interactable) << "nothing to undo yet";
    // Grey art at full opacity in place of a half-transparent tint.
    auto* image = dynamic_cast<engine::ui::Image*>(undo.targetGraphic.get());
    ASSERT_NE(image, nullptr);
    // The grey art is laid over as an override, so it has to be there before its path is read.
    ASSERT_NE(image->overrideSprite, nullptr);
    EXPECT_NE(image->overrideSprite->path.find("Grey"), std::string::npos) << image->overrideSprite->path;
    EXPECT_EQ(image->tint().a, 1.f);
    undo.OnPointerClick({});
    float tilt = 0;
    for (int i = 0; i < 12; ++i) {
        Frames(1);
        // The shake turns both ways, so the size of the angle counts, not its sign.
        tilt = std::max(tilt, std::fabs(hud->BtnUndo->transform().localRotation()));
    }
    EXPECT_GT(tilt, 2.f) << "the undo button shakes";
    Advance(0.5);
    // Exactly zero: a remainder would leave the button a little askew, and more so with each tap.
    EXPECT_EQ(hud->BtnUndo->transform().localRotation(), 0.f);
    EXPECT_EQ(game->HistoryCount(), 0);
    // Switched back on, it wears its own colour again.
    Tap(0);
    Tap(2);
    Advance(2);
    ASSERT_TRUE(undo.interactable);
    // No override means the image draws its own sprite, so switching back on is a matter of
    // clearing it.
    EXPECT_EQ(image->overrideSprite, nullptr);
}

// Counted from the win, the banner is still hidden at 1.0 s, up at 1.5 s and gone at 3.0 s.
TEST_F(HudTest, TheWinBannerFillsTheEmptiedBoardAndGoesBeforeThePopupOrOnALayoutChange) {
    Build();
    StartLevel();
    ASSERT_NE(hud->winBanner.get(), nullptr);
    hud->SetUIOnWin();
    Advance(1.0);
    EXPECT_FALSE(hud->winBanner->activeSelf()) << "the birds are still leaving";
    Advance(0.5);
    ASSERT_TRUE(hud->winBanner->activeSelf());
    auto* text = hud->winBanner->transform().Find("Text");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->gameObject().GetComponent<engine::ui::Text>()->text, "Level complete!");
    Advance(1.5);  // 3 s after the win the complete popup is due: the banner has gone
    EXPECT_FALSE(hud->winBanner->activeSelf());
    // Left early (replay, the lobby): no banner turns up later over the next level.
    hud->SetUIOnWin();
    Advance(0.5);
    StartLevel();
    // This is 2.5 s after the second win, inside the time when the banner would be up had the new
    // level not called it off.
    Advance(2.0);
    EXPECT_FALSE(hud->winBanner->activeSelf());
}

TEST_F(HudTest, TheLobbyTitleAndItsLineStepAsideWhileAPopupWithItsOwnRibbonIsOpen) {
    user().SetCurrentLevel(3);
    Build();
    hud->SetUIOnLobby();
    Frames(1);
    // The ribbon would cover the title, and the line below would peek out beside it.
    for (const char* name : {"Title", "Subtitle"}) {
        SCOPED_TRACE(name);
        auto* part = hud->LobbyMenu->transform().Find(name);
        ASSERT_NE(part, nullptr);
        EXPECT_TRUE(part->gameObject().activeSelf());
        hud->OnClickSettings();
        // The title parts follow the popup's state on the next frame, not within the click or
        // HideAll, hence a frame after each.
        Frames(1);
        EXPECT_FALSE(part->gameObject().activeSelf());
        popups->HideAll();
        Frames(1);
        EXPECT_TRUE(part->gameObject().activeSelf());
    }
}

// A won level takes no more helper uses or replays. Index 4 is logged as number 5, the level just
// won and not the one that follows.
TEST_F(HudTest, TheWinLayoutLocksTheHelpersAndLogsTheClassicNumber) {
    user().SetCurrentLevel(4);
    Build();
    StartLevel();
    hud->SetUIOnWin();
    EXPECT_FALSE(Interactable(hud->BtnUndo));
    EXPECT_FALSE(Interactable(hud->BtnShuffle));
    EXPECT_FALSE(Interactable(hud->BtnAddBranch));
    EXPECT_FALSE(hud->BtnReplay->interactable);
    const auto next = Events("gameplay_next");
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next[0]["params"]["level_name"]["value"], 5);
}

TEST_F(HudTest, ComingSoonHidesTheTopButtonsAndHelpersAndKeepsItsText) {
    Build();
    StartLevel();
    hud->SetUIComingSoon();
    EXPECT_TRUE(hud->comingSoonText->gameObject().activeSelf());
    EXPECT_FALSE(hud->BtnPause->gameObject().activeSelf());
    EXPECT_FALSE(hud->BtnReplay->gameObject().activeSelf());
    EXPECT_FALSE(Visible(hud->BtnUndo));
    // Going to the lobby does not clear the message; whoever wants it gone has to hide it on
    // purpose.
    hud->SetUIOnLobby();
    EXPECT_TRUE(hud->comingSoonText->gameObject().activeSelf());
}

// The banner and the inset are pixels and are divided by the canvas scale; the margin of 10 is
// added afterwards, already in canvas units: (150 + 40) / 2 + 10 = 105. Added before the division
// it would give 100.
TEST(BannerArea, HeightAddsTheInsetAndAMarginInCanvasUnits) {
    EXPECT_FLOAT_EQ(UIGameController::BannerAreaHeight(150, 40, 2), 105);
    EXPECT_FLOAT_EQ(UIGameController::BannerAreaHeight(0, 0, 1), 10);
    // A scale of 0 would divide by zero, so it is taken as 1: 150 + 10 = 160.
    EXPECT_FLOAT_EQ(UIGameController::BannerAreaHeight(150, 0, 0), 160) << "no scale yet reads as 1";
}

TEST_F(HudTest, ALoadedBannerSizesTheAreaOnThisScreen) {
    // Set before Build, so that the scene is laid out for this size from its first frame.
    engine::Screen::SetSize(2160, 3840);  // canvas scale 2
    safeArea = {0, 40, 2160, 3800};
    Build();
    hud->SetSizeBannerAd(150);
    auto* rect = hud->PanelBannerAd->GetComponent<engine::ui::RectTransform>();
    // The inset is the 40 pixels under the safe area, which gives the same sum as above: (150 +
    // 40) / 2 + 10.
    EXPECT_FLOAT_EQ(rect->sizeDelta.y, 105);
    EXPECT_FLOAT_EQ(rect->sizeDelta.x, 0);
    EXPECT_TRUE(hud->PanelBannerAd->activeSelf());
}

struct ShapeCase {
    int w, h;
    engine::Rect safe;  // empty: the whole screen
};

class ScreenShapeTest : public HudTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ScreenShapeTest, NothingSitsUnderTheBannerAreaOrOutsideTheSafeArea) {
    const auto [w, h, safe] = GetParam();
    engine::Screen::SetSize(w, h);
    safeArea = safe;
    Build();
    // Read back from the screen instead of using the parameter, since an empty parameter stands
    // for the whole screen.
    const engine::Rect area = engine::Screen::safeArea();
    StartLevel();
    engine::ui::Canvas::UpdateAll();
    Frames(1);
    // The frame before may have changed sizes or offsets; this pass brings the rectangles up to
    // date before they are read.
    engine::ui::Canvas::UpdateAll();
    const auto banner = hud->PanelBannerAd->GetComponent<engine::ui::RectTransform>()->screenRect();
    const auto helpers = hud->HelperButtons->GetComponent<engine::ui::RectTransform>()->screenRect();
    // Screen y grows upwards, so the helpers' lower edge has to be at or above the banner area's
    // upper edge.
    EXPECT_GE(helpers.y, banner.y + banner.height);
    // The banner area is left out of this loop: its height includes the inset, so it reaches below
    // the safe area.
    for (auto* go : {hud->PanelTop.get(), hud->HelperButtons.get()}) {
        const auto r = go->GetComponent<engine::ui::RectTransform>()->screenRect();
        EXPECT_GE(r.x, area.x - 0.5f) << go->name();
        EXPECT_LE(r.x + r.width, area.x + area.width + 0.5f) << go->name();
        EXPECT_LE(r.y + r.height, area.y + area.height + 0.5f) << go->name();
        EXPECT_GE(r.y, area.y - 0.5f) << go->name();
    }
}

// The longest titles of both series ("LEVEL 300", "LEVEL 100") set on one line, measured in
// the game's font, fit their label and stay clear of the header's buttons.
TEST_P(ScreenShapeTest, TheLongestLevelTitlesFitOnOneLineBetweenTheHeaderButtons) {
    const auto [w, h, safe] = GetParam();
    engine::Screen::SetSize(w, h);
    safeArea = safe;
    Build();
    StartLevel();
    engine::ui::Canvas::UpdateAll();
    Frames(1);
    engine::ui::Canvas::UpdateAll();
    auto box = [](const engine::Component* c) { return c->GetComponent<engine::ui::RectTransform>()->screenRect(); };
    const engine::Rect replay = box(hud->BtnReplay.get()), shop = box(hud->BtnShop.get());
    engine::TextCache fonts;
    // Indices count from 0, so 299 and 99 give the titles 300 and 100, three digits each.
    for (const auto& [index, mode] : {std::pair{299, EMode::Classic}, std::pair{99, EMode::Challenge}}) {
        hud->SetLevelTitle(index, mode);
        const engine::ui::Text& title = *hud->LevelTitle;
        const engine::Rect r = box(&title);
        // Pixels per canvas unit, from the label's width in both. The font size is in canvas units
        // and has to be multiplied by this before the text can be compared with screen rectangles.
        const float scale = r.width / title.GetComponent<engine::ui::RectTransform>()->rect().width;
        int lineW = 0, lineH = 0;
        ASSERT_TRUE(fonts.MeasureLine(title.text, static_cast<int>(std::lround(title.fontSize * scale)), title.bold, lineW, lineH))
            << "no font";
        SCOPED_TRACE(title.text);
        EXPECT_LE(static_cast<float>(lineW), r.width) << "the title breaks into two lines";
        // The line is taken as centred in its label: in a label at x 300 and 480 wide, a 400 pixel
        // line runs from 340 to 740. The text itself is held against the buttons, as the label may
        // be wider than its words.
        const float left = r.x + (r.width - static_cast<float>(lineW)) / 2, right = left + static_cast<float>(lineW);
        EXPECT_GE(left, replay.x + replay.width) << "over the replay button";
        EXPECT_LE(right, shop.x) << "over the shop button";
    }
    fonts.Close();
}

// Both shape tests run on each of these. The last two portrait cases share a size and differ in
// the safe area alone.
INSTANTIATE_TEST_SUITE_P(Shapes, ScreenShapeTest,
                         ::testing::Values(ShapeCase{1080, 1920, {}}, ShapeCase{1080, 2400, {}},
                                           ShapeCase{1536, 2048, {}},
                                           ShapeCase{1080, 2400, {0, 70, 1080, 2230}}));  // notch and home bar

}  // namespace
}  // namespace ui_test
