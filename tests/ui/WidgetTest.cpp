// The helper functions, the widgets and the small effects.
#include <gtest/gtest.h>

#include <set>
#include <stack>

#include "support/UiFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "ui/PopupComplete.h"
#include "engine/core/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/ButtonAd.h"
#include "ui/CanvasHelper.h"
#include "ui/FPSDisplay.h"
#include "ui/GemBox.h"
#include "core/Helpers.h"
#include "ui/TabButton.h"
#include "ui/TabGroup.h"
#include "ui/UIButtonEffect.h"
#include "ui/ViewportHandler.h"

namespace ui_test {
namespace {

// The table covers the edges of the grouping: 999 gets no comma, 1000 is the first value that
// does, 100000 must not start with one, and the minus of -1234 doesn't count as a digit, giving
// "-1,234".
TEST(Helpers, FormatMoneyGroupsThousands) {
    const std::pair<long long, const char*> table[] = {
        {1234567, "1,234,567"}, {0, "0"}, {999, "999"}, {1000, "1,000"}, {-1234, "-1,234"}, {100000, "100,000"}};
    for (auto [amount, text] : table) EXPECT_EQ(Helpers::FormatMoney(amount), text);
}

// A separate suite name is needed because GoogleTest doesn't allow TEST and TEST_F to share one,
// and the plain Helpers tests run without a fixture.
class HelpersRandom : public roost_test::EngineFixture {};

TEST_F(HelpersRandom, ShuffleKeepsOneItemAndReachesEveryOrderOfThree) {
    std::vector<int> one{7};
    Helpers::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{7});
    // The fixed seed makes the 300 draws the same on each run. Three items have 3! = 6 orders and
    // the set folds repeats, so exactly 6 entries means every order came up; a shuffle that lost
    // or doubled an item would add a foreign entry.
    engine::Random::InitState(12345);
    std::set<std::vector<int>> seen;
    for (int i = 0; i < 300; ++i) {
        std::vector<int> v{1, 2, 3};
        Helpers::Shuffle(v);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 6u);
}

TEST(Helpers, InsertToBottomKeepsTheOthersInOrder) {
    std::stack<char> s;
    s.push('A');
    s.push('B');
    // B lies on top of A, and C has to go beneath both. Popping then reads from the top down: B,
    // A, C.
    Helpers::InsertToBottom(s, 'C');
    std::string topDown;
    while (!s.empty()) {
        topDown += s.top();
        s.pop();
    }
    EXPECT_EQ(topDown, "BAC") << "bottom to top: C, A, B";
    std::stack<char> empty;
    Helpers::InsertToBottom(empty, 'X');
    EXPECT_EQ(empty.top(), 'X');
}

TEST(Helpers, SplitMakesChunksWithAShorterLastOne) {
    const std::vector<int> seven{1, 2, 3, 4, 5, 6, 7};
    const auto chunks = Helpers::Split(seven, 3);
    // Seven items in threes give 3 + 3 + 1. The count is asserted first because chunks[2] would be
    // out of range if it were wrong.
    ASSERT_EQ(chunks.size(), 3u);
    EXPECT_EQ(chunks[0], (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(chunks[2], (std::vector<int>{7}));
    // An exact multiple leaves no empty chunk at the end: 6 / 3 gives 2. A chunk size of 0 and an
    // empty input both give no chunks at all.
    EXPECT_EQ(Helpers::Split(std::vector<int>{1, 2, 3, 4, 5, 6}, 3).size(), 2u);
    EXPECT_TRUE(Helpers::Split(seven, 0).empty());
    EXPECT_TRUE(Helpers::Split(std::vector<int>{}, 3).empty());
}

TEST(ViewportHandlerRule, TheCameraFitsANineBySixteenStrip) {
    // The size is half the visible height. With a height of 10, the strip is 10 * 9 / 16 = 5.625
    // wide. At 1080x2400 that width needs a height of 5.625 * 2400 / 1080 = 12.5, so the size is
    // 6.25; on screens of 9:16 or wider the height decides, and it stays 5.
    const struct {
        float w, h, size;
    } table[] = {{1080, 1920, 5}, {1080, 2400, 6.25f}, {1536, 2048, 5}, {1920, 1080, 5}, {720, 1600, 6.25f}};
    for (const auto& c : table)
        EXPECT_NEAR(ViewportHandler::OrthographicSizeFor(10, c.w, c.h), c.size, 1e-4) << c.w << "x" << c.h;
}

// Only the confetti test calls Build() for the whole interface; the others create just the objects
// they look at.
class WidgetTest : public UiFixture {};

TEST_F(WidgetTest, TheViewportHandlerSizesItsCameraAtSceneStart) {
    engine::Screen::SetSize(1080, 2400);
    engine::Camera* cam = nullptr;
    {
        engine::Runtime::BuildGuard guard;
        auto* go = engine::GameObject::Create("Cam");
        cam = go->AddComponent<engine::Camera>();
        go->AddComponent<ViewportHandler>();
    }
    Frames(1);
    // The test never sets the size itself: the handler finds the camera on its own object. 6.25 is
    // the table's value for the same 1080x2400 screen.
    EXPECT_NEAR(cam->orthographicSize, 6.25f, 1e-4);
}

TEST_F(WidgetTest, AnAdButtonTakesNoTapsWhileLoadingAndResetsWhenShownAgain) {
    ButtonAd* ad = nullptr;
    {
        engine::Runtime::BuildGuard guard;
        auto* go = engine::GameObject::Create("BtnAd");
        go->AddComponent<engine::ui::Button>();
        ad = go->AddComponent<ButtonAd>();
    }
    Frames(1);
    ad->SetLoading();
    EXPECT_TRUE(ad->IsLoading());
    EXPECT_FALSE(ad->button->interactable);
    ad->SetLoadDone();
    EXPECT_FALSE(ad->IsLoading());
    EXPECT_TRUE(ad->button->interactable);

    ad->SetLoading();
    // A load that finishes while the button is hidden is ignored, so the loading state survives
    // until the object is activated again. Activation itself must clear it, or the button would
    // come back refusing taps.
    ad->gameObject().SetActive(false);
    ad->SetLoadDone();  // inactive: nothing
    EXPECT_TRUE(ad->IsLoading());
    ad->gameObject().SetActive(true);
    EXPECT_FALSE(ad->IsLoading());
    EXPECT_TRUE(ad->button->interactable);
}

TEST_F(WidgetTest, TheGemBoxCountsToTheBalanceAndEndsOnIt) {
    // The balance is 10 before the box's first frame and rises only afterwards, so UpdateGem has a
    // distance to count.
    user().SetGem(10);
    Wallet wallet(DataManager::Instance());
    GameServices services;
    services.wallet = &wallet;
    GemBox* box = nullptr;
    {
        engine::Runtime::BuildGuard guard;
        auto* go = engine::GameObject::Create("GemBox");
        go->AddComponent<engine::ui::RectTransform>();
        box = go->AddComponent<GemBox>();
        box->services = &services;
        box->gemValue = go->AddComponent<engine::ui::Text>();
    }
    Frames(1);
    user().SetGem(1510);
    box->UpdateGem(0.5f);
    // Halfway through the 0.5 s count the text must be neither the old nor the new amount. The
    // further 0.4 s makes 0.65 s, past the end, where the text must be exactly the balance, with
    // its thousands grouped.
    Advance(0.25);
    const std::string halfway = box->gemValue->text;
    EXPECT_NE(halfway, "10");
    EXPECT_NE(halfway, "1,510");
    Advance(0.4);
    EXPECT_EQ(box->gemValue->text, "1,510");
    EXPECT_EQ(box->CurrentGem(), 1510);
}

TEST_F(WidgetTest, TappingATabSelectsItAndHidesTheOthersContent) {
    TabGroup* group = nullptr;
    std::vector<TabButton*> tabs;
    {
        engine::Runtime::BuildGuard guard;
        group = engine::GameObject::Create("Tabs")->AddComponent<TabGroup>();
        // Two distinct sprites, so that the checks on the backgrounds can tell a selected tab from
        // an idle one.
        group->tabIdle = std::make_shared<engine::Sprite>();
        group->tabSelected = std::make_shared<engine::Sprite>();
        for (int i = 0; i < 3; ++i) {
            auto* go = engine::GameObject::Create("Tab" + std::to_string(i), &group->transform());
            go->AddComponent<engine::ui::RectTransform>();
            go->AddComponent<engine::ui::Image>();
            auto* tab = go->AddComponent<TabButton>();
            tab->tabGroup = group;
            tab->tabContent = engine::GameObject::Create("Content" + std::to_string(i));
            tabs.push_back(tab);
        }
    }
    Frames(1);
    EXPECT_EQ(group->selectedTab.get(), nullptr) << "none until the first tap";
    ASSERT_TRUE(group->tabButtons);
    // The test only gives each tab its group and never fills the list, so the tabs have registered
    // themselves by the end of the first frame.
    EXPECT_EQ(group->tabButtons->size(), 3u);
    tabs[1]->Select();
    EXPECT_EQ(group->selectedTab.get(), tabs[1]);
    EXPECT_TRUE(tabs[1]->tabContent->activeSelf());
    EXPECT_FALSE(tabs[0]->tabContent->activeSelf());
    EXPECT_EQ(tabs[1]->background->sprite, group->tabSelected);
    // Moving the selection must also undo the earlier one: tab 1 loses its content and goes back
    // to the idle sprite.
    tabs[2]->Select();
    EXPECT_FALSE(tabs[1]->tabContent->activeSelf());
    EXPECT_EQ(tabs[1]->background->sprite, group->tabIdle);
}

TEST_F(WidgetTest, ThePressEffectClicksAndSqueezesOnlyAnInteractableButton) {
    engine::ui::Button* button = nullptr;
    UIButtonEffect* effect = nullptr;
    {
        engine::Runtime::BuildGuard guard;
        engine::GameObject::Create("AudioController")->AddComponent<AudioController>(DataManager::Instance());
        auto* go = engine::GameObject::Create("Btn");
        button = go->AddComponent<engine::ui::Button>();
        effect = go->AddComponent<UIButtonEffect>();
    }
    Frames(1);
    // A disabled button must give no feedback: no click sound, and a scale still at exactly 1.
    button->interactable = false;
    effect->OnPointerDown({});
    Advance(0.2);
    EXPECT_EQ(AudioCount("Sounds/Click"), 0);
    EXPECT_FLOAT_EQ(button->transform().localScale().x, 1);

    button->interactable = true;
    effect->OnPointerDown({});
    // The squeeze runs over time, so the scale is read after 0.15 s, when it has reached 0.9; the
    // release needs time in the same way to return to 1.
    Advance(0.15);
    EXPECT_EQ(AudioCount("Sounds/Click"), 1);
    EXPECT_NEAR(button->transform().localScale().x, 0.9f, 1e-3);
    effect->OnPointerUp({});
    Advance(0.15);
    EXPECT_NEAR(button->transform().localScale().x, 1, 1e-3);
}

TEST_F(WidgetTest, EveryHelperReappliesTheSafeAreaWhenItChanges) {
    engine::Screen::SetSafeArea({0, 0, 1080, 1920});
    std::vector<engine::ui::RectTransform*> areas;
    {
        engine::Runtime::BuildGuard guard;
        for (int i = 0; i < 2; ++i) {
            auto* go = engine::GameObject::Create("Canvas" + std::to_string(i));
            go->AddComponent<engine::ui::RectTransform>();
            areas.push_back(engine::ui::CreateUIObject("SafeArea", &go->transform()));
            go->AddComponent<CanvasHelper>();
        }
    }
    Frames(1);
    // The list is shared by the whole class, so an exact 2 also shows that no helper from an
    // earlier test is left in it.
    EXPECT_EQ(CanvasHelper::helpers.size(), 2u);
    int events = 0;
    auto listening = CanvasHelper::OnResolutionOrOrientationChanged.Connect([&events] { ++events; });
    // Rotated: the notch moves to the left edge.
    engine::Screen::SetSize(1920, 1080);
    engine::Screen::SetSafeArea({96, 0, 1824, 1080});
    Frames(1);
    // Anchors are fractions of the screen: the left one is 96 / 1920 = 0.05, the right one (96 +
    // 1824) / 1920 = 1. Both canvases are checked, since updating only the first helper would
    // leave the other under the notch.
    for (auto* area : areas) {
        EXPECT_NEAR(area->anchorMin.x, 0.05f, 1e-4);
        EXPECT_NEAR(area->anchorMax.x, 1, 1e-4);
        EXPECT_NEAR(area->anchorMax.y, 1, 1e-4);
    }
    EXPECT_GE(events, 1);
}

TEST(CanvasExpand, TheWholeReferenceAlwaysFits) {
    // The scale is the smaller of width / 1080 and height / 1920. For 1536x2048 these are 1.42 and
    // 1.07, so the height decides; for 540x1200 they are 0.5 and 0.625, so the width does.
    const struct {
        float w, h, scale;
    } table[] = {{1080, 1920, 1}, {1080, 2400, 1}, {1536, 2048, 2048.f / 1920}, {2160, 3840, 2}, {540, 1200, 0.5f}};
    for (const auto& c : table)
        EXPECT_FLOAT_EQ(engine::ui::Canvas::ExpandScaleFor({c.w, c.h}, {1080, 1920}), c.scale) << c.w << "x" << c.h;
}

TEST_F(WidgetTest, ConfettiUnderACanvasIsDrawnWithTheCanvasNotTheWorld) {
    Build();
    auto& popup = *popups->PopupComplete;
    popup.Show();
    Advance(0.5);
    engine::DrawList frame;
    engine::BuildFrame(frame);
    // Commands are painted in list order, so a higher index lies in front. The -1 values mean "not
    // found yet"; the first particle is compared with the panel's last command, so that all the
    // confetti has to come after it.
    int particles = 0, lastPanel = -1, firstParticle = -1;
    for (int i = 0; i < static_cast<int>(frame.commands.size()); ++i) {
        const auto* source = frame.commands[static_cast<size_t>(i)].source;
        if (dynamic_cast<const engine::ParticleSystem*>(source)) {
            ++particles;
            if (firstParticle < 0) firstParticle = i;
        }
        if (source && &source->gameObject() == popup.MainObj.get()) lastPanel = i;
    }
    EXPECT_GT(particles, 0);
    EXPECT_GT(firstParticle, lastPanel) << "confetti falls in front of the popup, not behind its shade";
    engine::DrawList world;
    engine::CollectWorld(world, *engine::Camera::main());
    // The world pass must hold no particles, or the confetti would be drawn there as well. A
    // command without a source casts to null and passes.
    for (const auto& cmd : world.commands) EXPECT_EQ(dynamic_cast<const engine::ParticleSystem*>(cmd.source), nullptr);
}

TEST(FPSDisplayFormat, ShowsWholeFramesPerSecond) {
    // Format takes the duration of one frame in seconds, not a rate: 0.04 s per frame is 1 / 0.04
    // = 25.
    EXPECT_EQ(FPSDisplay::Format(1.0f / 60), "60 fps");
    EXPECT_EQ(FPSDisplay::Format(0.04f), "25 fps");
}

}  // namespace
}  // namespace ui_test
