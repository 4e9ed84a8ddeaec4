// The popup framework, the reward coins and the level-complete popup.
#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "ads/AdController.h"
#include "support/UiFixture.h"
#include "crosspromo/CrossPromoContainer.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "levels/LevelCatalogue.h"
#include "engine/ui/EventSystem.h"
#include "ui/ButtonAd.h"
#include "core/Helpers.h"
#include "ui/PopupAlert.h"
#include "ui/PopupChallengeMode.h"
#include "ui/PopupDebug.h"
#include "ui/PopupGDPR.h"
#include "ui/PopupLoading.h"
#include "ui/PopupNoInternet.h"
#include "ui/PopupPause.h"
#include "ui/PopupRate.h"
#include "ui/PopupUpdateNewVersion.h"
#include "ui/PopupComplete.h"
#include "ui/PopupSetting.h"

namespace ui_test {
namespace {

using Consts::GameConfig;

// Checks how popups open, close and pay, and the coins that fly when gems are won. Paying and
// showing are separate: the wallet changes the balance at once, while the coins and the gem label
// catch up over about two seconds, so the tests read the balance and the label at different
// moments. Closing by the button, by HideAll and by a delay are different paths with different
// side effects. The level-complete tests build on this class: Win loads a level and shows the
// popup, and the win is recorded when Continue is tapped.
class PopupTest : public UiFixture {
protected:
    // Valid after Build, which creates the popups.
    PopupComplete& complete() { return *popups->PopupComplete; }
    // Coins now in flight. A landed coin is switched off and kept for reuse, so it stays a child
    // of the popup but is not counted.
    int ActiveCoins() {
        int n = 0;
        for (int i = 0; i < complete().transform().childCount(); ++i) {
            auto& child = complete().transform().GetChild(i)->gameObject();
            if (child.name() == "CoinFly" && child.activeSelf()) ++n;
        }
        return n;
    }
    // Counts the idle pooled coins too, so that a test can tell a reused coin from a new one.
    int CoinObjects() {
        int n = 0;
        for (int i = 0; i < complete().transform().childCount(); ++i)
            if (complete().transform().GetChild(i)->gameObject().name() == "CoinFly") ++n;
        return n;
    }
    // What the player sees, which may lag behind user().Gem() while coins are flying.
    std::string GemLabel() { return complete().GemValue->text; }
};

// The table fits a coin worth 5 gems up to 104, rounded up: 104 / 5 = 20.8 gives 21 coins. At 105
// a coin is worth 10, so 10.5 gives 11, and at 300 it is worth 20, which gives 15. The count can
// therefore fall as the reward grows. No gems, no coins.
TEST(CoinCount, TheCoinValueStepsUpSoTheCountStaysSmall) {
    const std::pair<int, int> table[] = {{1, 1},     {25, 5},    {100, 20},  {104, 21},   {105, 11},
                                         {200, 20},  {300, 15},  {1000, 20}, {5000, 20},  {0, 0}};
    for (auto [gems, coins] : table) EXPECT_EQ(PopupFullScreen::CoinCount(gems), coins) << gems << " gems";
}

TEST_F(PopupTest, ARewardPaysAtOnceFliesItsCoinsAndCountsUpInTheSecondSecond) {
    user().SetGem(40);
    Build();
    // The popup is switched on and reset by hand, because Show would pay the level's own reward
    // and spoil the sums.
    complete().gameObject().SetActive(true);
    complete().ResetComponent();
    // Changes the balance and leaves the label alone; the label is moved by the coin effect that
    // follows.
    main->Wallet().AddSilent(25);
    complete().EffCoinFlying(25, complete().transform().position());
    EXPECT_EQ(user().Gem(), 65) << "paid before any coin lands";
    EXPECT_EQ(ActiveCoins(), 5);
    // Just under one second: the label has not started to count and still shows the old balance.
    Advance(0.95);
    EXPECT_EQ(GemLabel(), "40");
    EXPECT_EQ(AudioCount("Sounds/CoinCollect"), 0);
    // Now 1.55 s after the call, in the middle of the count, so the label must be strictly between
    // 40 and 65.
    Advance(0.6);
    EXPECT_EQ(AudioCount("Sounds/CoinCollect"), 1) << "the collect sound comes 1.5 s after the call";
    const int shown = std::stoi(GemLabel());
    EXPECT_GT(shown, 40);
    EXPECT_LT(shown, 65);
    // At 2.15 s the count is over and the label has to equal the balance exactly.
    Advance(0.6);
    EXPECT_EQ(GemLabel(), "65");
    EXPECT_EQ(ActiveCoins(), 0) << "every coin has landed";
}

// The effect is told an amount but pays nothing. The label ends on the wallet's balance and not on
// the old number plus the amount, so with no payment it stays at 10.
TEST_F(PopupTest, TheCoinsAloneNeitherPayNorCount) {
    user().SetGem(10);
    Build();
    complete().gameObject().SetActive(true);
    complete().ResetComponent();
    complete().EffCoinFlying(100, complete().transform().position());
    EXPECT_EQ(ActiveCoins(), 20);
    Advance(2.5);
    EXPECT_EQ(user().Gem(), 10);
    EXPECT_EQ(GemLabel(), "10");
}

TEST_F(PopupTest, TwoRewardsInARowEndOnTheRealBalance) {
    user().SetGem(0);
    Build();
    complete().gameObject().SetActive(true);
    complete().ResetComponent();
    main->Wallet().AddSilent(25);
    complete().EffCoinFlying(25, complete().transform().position());
    // The second reward comes before the first count has begun. The two must not work against each
    // other: the label ends on 25 + 1000.
    Advance(0.5);
    main->Wallet().AddSilent(1000);
    complete().EffCoinFlying(1000, complete().transform().position());
    Advance(3);
    // The amount passes a thousand, so the expected text goes through the same formatter instead
    // of being written out.
    EXPECT_EQ(GemLabel(), Helpers::FormatMoney(1025));
}

// The pool is filled past its limit with 21 coins, one is dropped, and the next 20 must all come
// from the pool.
TEST_F(PopupTest, CoinsAreReusedAndThePoolKeepsAtMostTwenty) {
    Build();
    complete().gameObject().SetActive(true);
    complete().ResetComponent();
    complete().EffCoinFlying(104, complete().transform().position());  // 21 coins
    Advance(2);
    EXPECT_EQ(complete().PooledCoins(), 20);
    Frames(1);  // the 21st was destroyed at the end of a frame
    EXPECT_EQ(CoinObjects(), 20);
    complete().EffCoinFlying(100, complete().transform().position());  // 20 coins from the pool
    EXPECT_EQ(CoinObjects(), 20) << "no new coin while the pool has one";
    EXPECT_EQ(ActiveCoins(), 20);
}

TEST_F(PopupTest, TheBirdCardsSayWhichBirdsTheyShow) {
    Build();
    for (int round = 0; round < 4; ++round) {  // the cards are drawn again on every show
        // Draws a new pair. Several rounds are run so that the captions are checked against more
        // than one draw.
        complete().UpdateCompleteBirdsImage();
        const std::string a = complete().bird1Label->text, b = complete().bird2Label->text;
        EXPECT_EQ(a, PopupComplete::CardCaption(complete().bird1Image->sprite.get()));
        EXPECT_EQ(b, PopupComplete::CardCaption(complete().bird2Image->sprite.get()));
        // Differing captions mean that the two cards come from different sets, not just from
        // different pictures.
        EXPECT_NE(a, b);
        for (const auto& caption : {a, b})
            EXPECT_TRUE(caption == "Classic" || caption == "Party" || caption == "Winter") << caption;
    }
    // A picture from outside the bird sets gets an empty caption and not a wrong one.
    engine::Sprite unnamed;
    unnamed.path = "Sprites/UI/Star";
    EXPECT_EQ(PopupComplete::CardCaption(&unnamed), "");
}

TEST_F(PopupTest, ShowPunchesTheBodyAndSettlesAtFullSize) {
    Build();
    auto& setting = *popups->PopupSetting;
    setting.Show();
    EXPECT_TRUE(setting.IsShowing());
    Advance(0.1);
    // Caught during the punch, when the scale must be off 1; by 0.4 s it has to be exactly 1
    // again, or the popup would stay slightly too large or small.
    EXPECT_NE(setting.MainObj->transform().localScale().x, 1);
    Advance(0.3);
    EXPECT_FLOAT_EQ(setting.MainObj->transform().localScale().x, 1);
}

TEST_F(PopupTest, CloseAsksForAnInterstitialNamedAfterThePopupUnlessItIsTheAlert) {
    Consts::GameConfig::Instance().ShowInterWhenClickButton = true;
    Build();
    int closed = 0;
    popups->PopupSetting->Show();
    Frames(1);  // created and started on first showing
    // Connected after the first frame on purpose: the popup's creation step clears the close
    // listeners, so one added earlier would never run.
    auto listening = popups->PopupSetting->CloseCallback.Connect([&closed] { ++closed; });
    popups->PopupSetting->OnClickClose();
    EXPECT_EQ(analytics->AdInterPositionName, std::optional<std::string>("ClosePopupSetting"));
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(popups->PopupSetting->IsShowing());

    // Cleared so that the alert is not judged by the name the settings popup left behind.
    analytics->AdInterPositionName.reset();
    popups->PopupAlert->Show("Ads not ready, please try again later!");
    Frames(1);
    EXPECT_EQ(popups->PopupAlert->DescText->text, "Ads not ready, please try again later!");
    popups->PopupAlert->OnClickClose();
    EXPECT_EQ(analytics->AdInterPositionName, std::nullopt);
    EXPECT_FALSE(popups->PopupAlert->IsShowing());
}

TEST_F(PopupTest, ButtonInterstitialsOffMeansCloseAsksForNone) {
    Consts::GameConfig::Instance().ShowInterWhenClickButton = false;
    Build();
    popups->PopupSetting->Show();
    popups->PopupSetting->OnClickClose();
    EXPECT_EQ(analytics->AdInterPositionName, std::nullopt);
}

TEST_F(PopupTest, TheBaseCreationStepDropsCloseListenersSetBeforeIt) {
    PopupBase* popup = nullptr;
    int fired = 0;
    {
        // While the guard lives, the new component's creation step is held back, so the listener
        // goes in before it. The frame after the block runs that step, which empties the list.
        engine::Runtime::BuildGuard guard;
        popup = engine::GameObject::Create("Plain")->AddComponent<PopupBase>();
        popup->CloseCallback.AddListener(*popup, [&fired] { ++fired; });
    }
    Frames(1);
    popup->OnClickClose();
    EXPECT_EQ(fired, 0);
}

// HideAll drops the popups without their hooks, so cleanup that lives only in HideCallback does
// not happen on that path.
TEST_F(PopupTest, HideAllRunsNoHideHookAndDelayHideWaitsGameTime) {
    Build();
    int hooks = 0;
    popups->PopupSetting->HideCallback = [&hooks] { ++hooks; };
    popups->PopupSetting->Show();
    popups->HideAll();
    EXPECT_FALSE(popups->PopupSetting->IsShowing());
    EXPECT_EQ(hooks, 0);

    popups->PopupSetting->Show();
    // Half a second from here: still open at 0.4 s, closed at 0.6 s. This path does run the hook,
    // and the count of 1 shows that HideAll added none.
    popups->PopupSetting->DelayHide(0.5f);
    Advance(0.4);
    EXPECT_TRUE(popups->PopupSetting->IsShowing());
    Advance(0.2);
    EXPECT_FALSE(popups->PopupSetting->IsShowing());
    EXPECT_EQ(hooks, 1);
}

TEST_F(PopupTest, TheServicesReachEachPopupByItsKindAndTheAlertWithItsMessage) {
    Build();
    IPopups* byKind = BaseController::MainController()->Popups();
    ASSERT_EQ(byKind, static_cast<IPopups*>(popups));
    // Pairs each kind with the popup it must reach. A new kind needs a row here, or its mapping
    // goes unchecked.
    const std::pair<PopupKind, PopupBase*> table[] = {
        {PopupKind::Setting, popups->PopupSetting.get()},
        {PopupKind::Rate, popups->PopupRate.get()},
        {PopupKind::GDPR, popups->PopupGDPR.get()},
        {PopupKind::UpdateNewVersion, popups->PopupUpdateNewVersion.get()},
        {PopupKind::NoInternet, popups->PopupNoInternet.get()},
        {PopupKind::Loading, popups->PopupLoading.get()},
        {PopupKind::Alert, popups->PopupAlert.get()},
        {PopupKind::Debug, popups->PopupDebug.get()},
        {PopupKind::Complete, popups->PopupComplete.get()},
        {PopupKind::Shop, popups->PopupShop.get()},
        {PopupKind::Pause, popups->PopupPause.get()},
        {PopupKind::ChallengeMode, popups->PopupChallengeMode.get()},
    };
    // Collects the popups so that two kinds leading to the same one are noticed: the set would
    // then be smaller than the table.
    std::set<PopupBase*> distinct;
    for (auto [kind, popup] : table) {
        SCOPED_TRACE(static_cast<int>(kind));
        ASSERT_NE(popup, nullptr);
        distinct.insert(popup);
        // Starts each round with everything closed, so that a popup left open cannot pass for one
        // just shown.
        popups->HideAll();
        byKind->Show(kind);
        EXPECT_TRUE(popup->IsShowing());
        EXPECT_TRUE(byKind->IsShowing(kind));
        byKind->Hide(kind);
        EXPECT_FALSE(popup->IsShowing());
    }
    EXPECT_EQ(distinct.size(), std::size(table));

    byKind->ShowAlert("No video to watch now");
    EXPECT_TRUE(popups->PopupAlert->IsShowing());
    EXPECT_EQ(popups->PopupAlert->DescText->text, "No video to watch now");

    // Gone with its object: the services then hand out nothing.
    engine::Destroy(&popups->gameObject());
    // The object goes at the end of the frame, so the lookup is checked after one has passed.
    Frames(1);
    EXPECT_EQ(BaseController::MainController()->Popups(), nullptr);
}

// --- level-complete popup ---

class CompleteTest : public PopupTest {
protected:
    // Shows the popup over a freshly loaded level without playing it. Nothing is recorded yet: the
    // saved level index moves when Continue is tapped. Save values and the screen size have to be
    // set before this call, which also builds the scene.
    void Win() {
        Build();
        levels->LoadNextLevel();
        Advance(2);
        complete().Show();
    }
    engine::ui::Button& Continue() { return *complete().BtnContinue; }
};

// Continue is away at 1.9 s, starting to fade in at 2.1 s and fully opaque at 3.2 s. The reward
// and the ad offer do not wait for it.
TEST_F(CompleteTest, ShowPaysTheLevelAndHoldsContinueBackForTwoSeconds) {
    user().SetGem(100);
    Win();
    EXPECT_EQ(user().Gem(), 100 + GameConfig::Instance().gemWinLevel);
    EXPECT_EQ(complete().receiveCoin->text, "25");
    // The offer is four times the level's reward: 4 x 25. It comes on top of the 25 already paid.
    EXPECT_EQ(complete().adsReceiveCoin->text, "100");
    EXPECT_FALSE(Continue().gameObject().activeSelf());
    EXPECT_TRUE(complete().BtnMoreGem->IsInteractable()) << "the ad offer is open at once";
    Advance(1.9);
    EXPECT_FALSE(Continue().gameObject().activeSelf());
    Advance(0.2);
    ASSERT_TRUE(Continue().gameObject().activeSelf());
    EXPECT_LT(Continue().gameObject().GetComponent<engine::ui::CanvasGroup>()->alpha, 0.5f);
    Advance(1.1);
    EXPECT_FLOAT_EQ(Continue().gameObject().GetComponent<engine::ui::CanvasGroup>()->alpha, 1);
}

// The reward's gems rise from the reward box to the counter: at no frame of their flight, on
// the popup's opening nor on the ad's extra reward, does one lie over the moves line under it.
class CompleteShapeTest : public CompleteTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(CompleteShapeTest, TheFlyingGemsNeverCoverTheMovesLine) {
    engine::Screen::SetSize(GetParam().first, GetParam().second);
    Win();
    // Fills in moves, shortest solution and earlier best, so that the line is at its longest and
    // hardest to keep clear of.
    complete().SetPar(7, 5, 6);
    // The comparisons are strict, so rectangles that only touch along an edge do not overlap.
    auto overlaps = [](const engine::Rect& a, const engine::Rect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    };
    auto watch = [&] {
        int seen = 0;
        for (int frame = 0; frame < 150; ++frame) {
            Frames(1);
            // Read again on every frame, since the popup moves while it opens and the line moves
            // with it.
            const engine::Rect line = complete().parText->GetComponent<engine::ui::RectTransform>()->screenRect();
            for (int i = 0; i < complete().transform().childCount(); ++i) {
                auto& coin = complete().transform().GetChild(i)->gameObject();
                if (coin.name() != "CoinFly" || !coin.activeSelf()) continue;
                // Without this count the test would pass when no coin flew at all, because there
                // would be nothing to compare.
                ++seen;
                EXPECT_FALSE(overlaps(coin.GetComponent<engine::ui::RectTransform>()->screenRect(), line))
                    << "frame " << frame;
            }
        }
        EXPECT_GT(seen, 0) << "the gems flew";
    };
    watch();
    // The extra reward sends up a second flight, from a popup that is already open and whose offer
    // is being taken away, so it is watched on its own.
    complete().OnRewardMoreGem();
    watch();
}

// Once the video's reward is paid the offer goes, and the panel closes up under the moves line:
// no empty place is left where the offer stood. The panel's top and what hangs from it stay, and
// Continue keeps its distance under the panel; the next showing opens the room again.
TEST_P(CompleteShapeTest, ThePanelClosesUpWhereTheTakenOfferStood) {
    engine::Screen::SetSize(GetParam().first, GetParam().second);
    Win();
    Advance(2.5);  // Continue shown
    auto rect = [](engine::Component* c) {
        // Layout is brought up to date before each reading; otherwise the rectangles could still
        // be those from before the last change.
        engine::ui::Canvas::UpdateAll();
        return c->gameObject().GetComponent<engine::ui::RectTransform>()->screenRect();
    };
    auto* panel = complete().MainObj->GetComponent<engine::ui::RectTransform>();
    const engine::Rect panelBefore = rect(panel), offer = rect(complete().BtnMoreGem.get());
    const engine::Rect parBefore = rect(complete().parText.get()), contBefore = rect(&Continue());
    const float margin = offer.y - panelBefore.y;  // under the offer, inside the panel

    complete().OnRewardMoreGem();
    // A little longer than the closing takes, so that the panel has come to rest.
    Advance(PopupComplete::CLOSE_UP_TIME + 0.1);
    EXPECT_FLOAT_EQ(complete().offerRoomClosed(), 1);
    const engine::Rect panelAfter = rect(panel), parAfter = rect(complete().parText.get()), contAfter = rect(&Continue());
    // The distance that lay under the offer now lies under the moves line. With the panel's bottom
    // at 400, the offer's at 430 and the line's at 560, the panel's bottom moves up to 530.
    EXPECT_NEAR(parAfter.y - panelAfter.y, margin, 2) << "the panel ends under the moves line";
    EXPECT_NEAR(panelAfter.y + panelAfter.height, panelBefore.y + panelBefore.height, 0.5) << "its top stays";
    EXPECT_NEAR(parAfter.y, parBefore.y, 0.5);
    // The gap from Continue's top to the panel's bottom. Both rise by the same amount, so their
    // difference must not change.
    EXPECT_NEAR(panelAfter.y - (contAfter.y + contAfter.height), panelBefore.y - (contBefore.y + contBefore.height), 0.5)
        << "Continue rises with the panel";

    // The next win shows the offer in its room again, at once.
    complete().Show();
    Advance(0.5);  // past the opening's bounce
    const engine::Rect panelAgain = rect(panel);
    // 0 is the room fully open, 1 fully closed. Show has to reset it, or the returning offer would
    // hang outside the shortened panel.
    EXPECT_FLOAT_EQ(complete().offerRoomClosed(), 0);
    EXPECT_NEAR(panelAgain.y, panelBefore.y, 0.5);
    EXPECT_NEAR(panelAgain.height, panelBefore.height, 0.5);
    EXPECT_NEAR(rect(&Continue()).y, contBefore.y, 0.5);
}

// Two portrait sizes, a landscape and a square, each run through both shape tests.
INSTANTIATE_TEST_SUITE_P(Shapes, CompleteShapeTest,
                         ::testing::Values(std::pair{1080, 1920}, std::pair{1080, 2400}, std::pair{1920, 1080},
                                           std::pair{1400, 1400}));

TEST_F(CompleteTest, ContinueRecordsTheWinOnceStartsTheNextLevelAndHides) {
    Win();
    // Continue comes in after two seconds, so a tap before that would find no button.
    Advance(2.5);
    ASSERT_TRUE(engine::ui::EventSystem::Tap("BtnContinue"));
    EXPECT_EQ(user().CurrentLevel(), 1);
    EXPECT_EQ(hud->LevelTitle->text, "LEVEL 2");
    // Switched off by the first tap while the popup is still on screen; a second tap in those 0.3
    // s must not record another win.
    EXPECT_FALSE(Continue().interactable);
    EXPECT_TRUE(complete().IsShowing());
    Advance(0.3);
    EXPECT_FALSE(complete().IsShowing());
    EXPECT_EQ(user().CurrentLevel(), 1) << "the win is recorded once";
}

TEST_F(CompleteTest, TheAdPathPaysTheMultipleShowsTheTotalAndWaitsForContinue) {
    user().SetGem(0);
    Win();
    // The click asks for the video and pays nothing. The balance stays at the 25 that Show paid
    // until the reward handler runs.
    complete().OnClickMoreGem();
    EXPECT_EQ(analytics->AdVideoPositionName, std::optional<std::string>("MoreGem"));
    EXPECT_EQ(main->AdController->rewardRequester(), complete().BtnMoreGem->gameObject().GetComponent<ButtonAd>());
    EXPECT_EQ(user().Gem(), 25) << "no ad watched, nothing more paid";

    complete().OnRewardMoreGem();  // within Continue's first two seconds
    // 25 for the level and 100 for the video; the popup's figure changes to this total as well.
    EXPECT_EQ(user().Gem(), 125);
    EXPECT_EQ(complete().receiveCoin->text, "125");
    EXPECT_FALSE(complete().BtnMoreGem->gameObject().activeSelf()) << "the offer is taken";
    // Taking the offer does not bring Continue in early: its two seconds still run.
    EXPECT_FALSE(Continue().gameObject().activeSelf());
    // Far longer than Continue's delay: with the reward paid, the popup must not close or move on
    // to the next level by itself.
    Advance(5);
    EXPECT_TRUE(complete().IsShowing()) << "it waits for the player";
    EXPECT_EQ(user().CurrentLevel(), 0);
    ASSERT_TRUE(engine::ui::EventSystem::Tap("BtnContinue"));
    EXPECT_EQ(user().CurrentLevel(), 1);
    Advance(0.3);
    EXPECT_FALSE(complete().IsShowing());
    EXPECT_EQ(Events("ad_video_reward").size(), 1u);

    // The next win's popup offers the video again, with the level's own amount.
    levels->LoadNextLevel();
    Advance(2);
    complete().Show();
    EXPECT_EQ(complete().receiveCoin->text, "25");
    EXPECT_TRUE(complete().BtnMoreGem->gameObject().activeSelf());
    // The taken offer belongs to one showing. Were this flag to last, later wins would come
    // without a video.
    EXPECT_FALSE(complete().rewardTaken());
}

// classicIndex counts from 0 and the configured start level from 1, so start level 5 is met from
// index 4 on.
struct PromoCase {
    bool enabled;
    int classicIndex;
    bool shown;
};

class CrossPromoPlaceTest : public CompleteTest, public ::testing::WithParamInterface<PromoCase> {};

TEST_P(CrossPromoPlaceTest, TheStripShowsFromTheConfiguredLevelOn) {
    Consts::GameConfig::Instance().EnableCrossPromo = GetParam().enabled;
    Consts::GameConfig::Instance().LevelForStartShowCrossPromo = 5;
    user().SetCurrentLevel(GetParam().classicIndex);
    Build();
    complete().Show();
    EXPECT_EQ(complete().crossPromoContainer->gameObject().activeSelf(), GetParam().shown);
    // The log line has to agree with the strip: one entry when it shows and none when it stays
    // hidden.
    EXPECT_EQ(log->Count("Show Cross promo"), GetParam().shown ? 1 : 0);
}

// Index 3 is level 4, just below the start, and index 4 is exactly on it. The last case is well
// past it but switched off, and the switch wins.
INSTANTIATE_TEST_SUITE_P(Levels, CrossPromoPlaceTest,
                         ::testing::Values(PromoCase{true, 3, false}, PromoCase{true, 4, true},
                                           PromoCase{true, 9, true}, PromoCase{false, 9, false}),
                         [](const auto& info) {
                             // On or Off has to be part of the name, because index 9 appears twice
                             // and test names must be unique.
                             return std::string(info.param.enabled ? "On" : "Off") + "AtIndex" +
                                    std::to_string(info.param.classicIndex);
                         });

// Within a draw the two pictures must differ. Between draws repeats are allowed, but twelve draws
// that all gave the same pair would mean that nothing is being drawn.
TEST_F(CompleteTest, TheTwoBirdPicturesDifferAndChangeBetweenPopups) {
    Build();
    std::set<std::pair<const engine::Sprite*, const engine::Sprite*>> pairs;
    for (int i = 0; i < 12; ++i) {
        complete().UpdateCompleteBirdsImage();
        const auto* a = complete().bird1Image->sprite.get();
        const auto* b = complete().bird2Image->sprite.get();
        ASSERT_NE(a, nullptr);
        EXPECT_NE(a, b);
        pairs.insert({a, b});
    }
    EXPECT_GT(pairs.size(), 1u);
}

TEST_F(CompleteTest, ShownPromotionTilesAreLoggedWithThePopupsName) {
    Build();
    complete().Show();
    // Lets the popup and its strip start before the tile callbacks are called by hand.
    Frames(1);
    complete().crossPromoContainer->OnPromoItemShow("com.example.other");
    complete().crossPromoContainer->OnPromoItemClick("com.example.other");
    const auto shown = Events("cross_icon_show");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]["params"]["cross_icon_position"]["value"], "PopupComplete");
    EXPECT_EQ(shown[0]["params"]["cross_icon_package"]["value"], "com.example.other");
    EXPECT_EQ(Events("cross_icon_click").size(), 1u);
}

}  // namespace
}  // namespace ui_test

namespace ui_test {
namespace {

// The consent dialog stops the game clock once; hidden with every popup at once, without an
// answer, it gives the clock back instead of leaving the game frozen.
TEST_F(PopupTest, EveryPopupHiddenAtOnceGivesBackTheClockTheConsentHeld) {
    Build();
    auto& consent = *popups->PopupGDPR;
    consent.Show();
    // The clock is stopped by the popup's start, which runs in this frame and not within Show.
    Frames(1);
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_TRUE(consent.holdsClock());
    // HideAll runs no hide hooks, so the clock has to be given back in some other way than through
    // HideCallback.
    popups->HideAll();
    EXPECT_EQ(engine::Time::timeScale(), 1);
    consent.Show();  // its clock stop belongs to the first activation only
    Frames(1);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    // Accepting after an earlier dismissal still closes the dialog, saves the answer and logs it
    // once.
    consent.OnClickAccept();
    EXPECT_FALSE(consent.IsShowing());
    EXPECT_TRUE(user().IsAcceptGDPR());
    EXPECT_EQ(Events("general_accept_gdpr").size(), 1u);
}

// Counted on real time, so a stopped game clock cannot keep it up; each show starts the count
// again.
TEST_F(PopupTest, TheLoadingPopupClosesTenRealSecondsAfterItsLatestShow) {
    Build();
    auto& loading = *popups->PopupLoading;
    // With game time at a standstill, a popup that counted game time would stay open for ever.
    engine::Time::SetTimeScale(0);
    loading.Show();
    Advance(5);
    loading.Show();
    // 14.5 s after the first show but 9.5 s after the second: still open only if the second show
    // restarted the count. The next 0.6 s brings it to 10.1 s.
    Advance(9.5);
    EXPECT_TRUE(loading.IsShowing());
    Advance(0.6);
    EXPECT_FALSE(loading.IsShowing());
    // The time scale is shared by the whole engine, so it is put back to normal for whatever runs
    // next.
    engine::Time::SetTimeScale(1);
}

// The whole text has to be the number. A leading space or trailing letters are refused, though
// std::stoi would read both as 12, and a number too big for an int gives nothing instead of a
// wrapped value. Zero and negative numbers do parse: the range meant here is that of int and not
// the list of levels, so callers must check for the level themselves.
TEST(PopupDebugText, OnlyAWholeNumberInRangeIsALevel) {
    const std::pair<const char*, std::optional<int>> table[] = {
        {"12", 12}, {"0", 0}, {"-3", -3}, {"2147483647", 2147483647}, {"99999999999", std::nullopt},
        {"+-1", std::nullopt}, {"12abc", std::nullopt}, {"", std::nullopt}, {" 12", std::nullopt},
        {"1.5", std::nullopt},
    };
    for (const auto& [text, level] : table) EXPECT_EQ(PopupDebug::ParseLevel(text), level) << '"' << text << '"';
}

}  // namespace
}  // namespace ui_test
