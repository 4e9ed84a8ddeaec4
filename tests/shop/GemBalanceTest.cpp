// The balance shows wherever gems can be spent, and the level-complete popup's counter sits
// clear of the HUD's buttons on every screen shape.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "ui/GemBox.h"
#include "ui/PopupComplete.h"
#include "ShopFixture.h"

namespace shop_test {
namespace {

// Build must come after a test has set its starting balance, and a level is started only once the
// scene exists. CompleteCounterTest derives from this class so it can use the same lookups and
// rectangle test.
class GemBalanceTest : public ShopFixture {
protected:
    // A null parent gives null, so a missing panel fails the caller's ASSERT instead of being
    // dereferenced. The search is asked for with true because the top bar's counter is fetched
    // while the lobby is still up, before the bar appears.
    static GemBox* CounterIn(engine::GameObject* parent) {
        return parent ? parent->GetComponentInChildren<GemBox>(true) : nullptr;
    }
    static engine::Rect ScreenRect(engine::GameObject& go) {
        return go.GetComponent<engine::ui::RectTransform>()->screenRect();
    }
    // Strict comparisons let rectangles that merely share an edge pass as apart: with a from x 0
    // to 10 and b starting at x 10, b.x < a.x + a.width is 10 < 10, which is false.
    static bool Overlap(const engine::Rect& a, const engine::Rect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    }
};

TEST_F(GemBalanceTest, TheLobbyAndHudCountersShowTheBalanceAndFollowItsChanges) {
    user().SetGem(1200);
    Build();
    hud->SetUIOnLobby();
    Frames(1);
    GemBox* lobby = CounterIn(hud->LobbyMenu.get());
    GemBox* bar = CounterIn(hud->PanelTop.get());
    ASSERT_TRUE(lobby && bar);
    EXPECT_EQ(lobby->gemValue->text, "1,200");

    main->SpendGem(200);
    // The label counts toward a new balance, so the test steps 0.6 s before reading it: 1200 - 200
    // is shown as "1,000", and later 1000 + 25 as "1,025".
    Advance(0.6);
    EXPECT_EQ(lobby->gemValue->text, "1,000");

    StartLevel();
    EXPECT_TRUE(bar->gameObject().activeInHierarchy());
    EXPECT_EQ(bar->gemValue->text, "1,000") << "shown at once when the bar appears";
    main->AddGem(25);
    Advance(0.6);
    EXPECT_EQ(bar->gemValue->text, "1,025");
}

// The complete popup's counter stands over the HUD's and counts up to the reward while the
// HUD's already shows the new balance: at every frame of the count one number is on show there.
TEST_F(GemBalanceTest, WhileTheCompletePopupCountsOnlyItsNumberShowsAtTheCounter) {
    user().SetGem(100);
    Build();
    StartLevel();
    GemBox* bar = CounterIn(hud->PanelTop.get());
    ASSERT_NE(bar, nullptr);
    auto* complete = popups->PopupComplete.get();
    complete->Show();
    bool counted = false;
    // 150 frames of 1/60 s cover 2.5 s, and the checks run after each single step, so a clash
    // lasting only one frame is caught.
    for (int frame = 0; frame < 150; ++frame) {
        Frames(1);
        const bool popupNumber = complete->GemValue->gameObject().activeInHierarchy();
        const bool barNumber = bar->gemValue->gameObject().activeInHierarchy();
        EXPECT_TRUE(popupNumber);
        // Both numbers may be visible together only while they agree; a hidden bar number passes
        // whatever its text says.
        EXPECT_FALSE(barNumber && bar->gemValue->text != complete->GemValue->text) << "frame " << frame;
        // Without this flag the loop would also pass if the popup never counted and the two texts
        // were equal throughout.
        counted = counted || complete->GemValue->text != bar->gemValue->text;
    }
    EXPECT_TRUE(counted) << "the popup counted while the bar held the balance";
    popups->HideAll();
    Frames(2);
    EXPECT_TRUE(bar->gemValue->gameObject().activeInHierarchy()) << "the bar's number is back";
    // The starting 100 plus the popup's reward of 25.
    EXPECT_EQ(bar->gemValue->text, "125");
}

struct ScreenCase {
    int width, height;
};

class CompleteCounterTest : public GemBalanceTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(CompleteCounterTest, TheCompletePopupsCounterCoversNoHudButtonAndNoPartOfThePopup) {
    // The size is set before Build, so the scene is built for the screen shape under test.
    engine::Screen::SetSize(GetParam().width, GetParam().height);
    Build();
    StartLevel();
    auto* complete = popups->PopupComplete.get();
    ASSERT_NE(complete, nullptr);
    complete->Show();
    Advance(0.5);  // the show's punch has settled
    // Rectangles are laid out when a frame is drawn; nothing draws here.
    hud->canvas->Layout();
    complete->gameObject().GetComponentInParent<engine::ui::Canvas>()->Layout();
    const engine::Rect counter = ScreenRect(*complete->GemBox);
    for (auto* button : {hud->BtnShop.get(), hud->BtnPause.get(), hud->BtnReplay.get()}) {
        // A hidden button would make the overlap check meaningless, so each one must be on show
        // first.
        ASSERT_TRUE(button && button->gameObject().activeInHierarchy());
        EXPECT_FALSE(Overlap(counter, ScreenRect(button->gameObject()))) << button->gameObject().name();
    }
    // ScreenRect reads one object's own rectangle, so the ribbon is tested apart from the panel it
    // hangs on.
    engine::Transform* ribbon = complete->MainObj->transform().Find("Ribbon");
    ASSERT_NE(ribbon, nullptr);
    EXPECT_FALSE(Overlap(counter, ScreenRect(ribbon->gameObject())));
    EXPECT_FALSE(Overlap(counter, ScreenRect(*complete->MainObj)));
    EXPECT_GE(counter.x, 0);
    EXPECT_LE(counter.x + counter.width, static_cast<float>(GetParam().width));
}

// The generator names each case by its size, such as 1080x1920. GoogleTest needs these names to be
// unique, so a size may be listed only once.
INSTANTIATE_TEST_SUITE_P(Screens, CompleteCounterTest,
                         ::testing::Values(ScreenCase{1080, 1920}, ScreenCase{1080, 2400}, ScreenCase{1536, 2048}),
                         [](const auto& info) { return fmt::format("{}x{}", info.param.width, info.param.height); });

}  // namespace
}  // namespace shop_test
