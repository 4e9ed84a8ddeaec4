/*
 * Builds small UI scenes, feeds them screen sizes, pointer events, text and keys, and checks the
 * resulting rectangles, looks and callbacks. The fixture supplies a camera and a canvas that
 * scales by width; its helpers add boxes to that canvas and tappable objects to the world behind
 * it. A tap goes through Input, which offers it to the UI before the world, so the tests can count
 * who received it. Positions are screen pixels with y running up, and the literal ones count on a
 * 1080 x 1920 screen, where one canvas unit is one pixel. Input, Screen and EventSystem are used
 * through static calls, so what a test sets there has to be put back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "support/EngineFixture.h"

using namespace engine;
using namespace engine::ui;

namespace {

// A world object that counts the pointer-downs it gets, like a branch's tap area.
class TapArea : public Component, public IPointerDownHandler {
public:
    int downs = 0;
    void OnPointerDown(const PointerEventData&) override { ++downs; }
};

class UiTest : public roost_test::EngineFixture {
protected:
    UiTest() {
        EventSystem::Install();
        GameObject::Create("Main Camera")->AddComponent<Camera>();
        GameObject* c = GameObject::Create("Canvas");
        c->AddComponent<RectTransform>();
        canvas = c->AddComponent<Canvas>();
        // With 0 the scale factor is the screen width over 1080, whatever the height.
        canvas->matchWidthOrHeight = 0;  // match width
    }
    // Input is static and outlives the fixture, so the raycaster is cleared to keep later input
    // away from this test's canvas.
    ~UiTest() override { Input::SetUIRaycaster(nullptr); }

    // A null parent means the canvas itself. The anchor is a single point, so size is the real
    // size in canvas units, and pos is the offset of the pivot from that point. The Image gives
    // the box something for a raycast to hit.
    RectTransform* Box(const std::string& name, RectTransform* parent, Vec2 anchor, Vec2 pivot, Vec2 size, Vec2 pos) {
        RectTransform* rt = CreateUIObject(name, parent ? &parent->transform() : &canvas->transform());
        rt->SetAnchor(anchor);
        rt->pivot = pivot;
        rt->sizeDelta = size;
        rt->SetAnchoredPosition(pos);
        rt->gameObject().AddComponent<Image>();
        return rt;
    }
    TapArea* Branch(Vec3 at) {
        GameObject* go = GameObject::Create("Branch");
        go->transform().SetPosition(at);
        go->AddComponent<BoxCollider2D>()->size = {2, 1};
        return go->AddComponent<TapArea>();
    }
    // Press and release at one point with no frame between them. Callers read their counters
    // straight afterwards, so clicks have to be delivered during these calls.
    void Tap(Vec2 p) {
        Input::PointerDown(p);
        Input::PointerUp(p);
    }
    Canvas* canvas;
};

TEST_F(UiTest, CanvasScalesFromTheReferenceAndAnchorsFollowTheScreen) {
    // Top-right corner button, 200 x 100 canvas units, 20 units in from both edges.
    RectTransform* rt = Box("BtnPause", nullptr, {1, 1}, {1, 1}, {200, 100}, {-20, -20});
    struct {
        int w, h;
        float scale;
    } const screens[] = {{1080, 1920, 1}, {540, 960, 0.5f}, {1080, 2400, 1}, {1536, 2048, 1536 / 1080.f}};
    for (const auto& s : screens) {
        Screen::SetSize(s.w, s.h);
        Canvas::UpdateAll();
        EXPECT_NEAR(canvas->scaleFactor(), s.scale, 1e-4f);
        const Rect r = rt->screenRect();
        EXPECT_NEAR(r.x + r.width, s.w - 20 * s.scale, 0.01f) << s.w << "x" << s.h;
        EXPECT_NEAR(r.y + r.height, s.h - 20 * s.scale, 0.01f);
        EXPECT_NEAR(r.width, 200 * s.scale, 0.01f);
        EXPECT_NEAR(rt->anchoredPosition().x, -20, 1e-3f) << "a resize keeps the anchored position";
    }
    // Match height: the factor follows the height ratio instead.
    canvas->matchWidthOrHeight = 1;
    Screen::SetSize(1080, 2400);
    Canvas::UpdateAll();
    // The height ratio is 1.25 where the width ratio would still be 1, so the two modes cannot be
    // confused.
    EXPECT_NEAR(canvas->scaleFactor(), 2400 / 1920.f, 1e-4f);
}

TEST_F(UiTest, StretchedPanelAndTweenableLocalPosition) {
    RectTransform* panel = CreateUIObject("PanelTop", &canvas->transform());
    panel->pivot = {0.5f, 1};
    // The insets are left, bottom, right and top: the panel runs from x 10 to 1080 - 30 = 1050 and
    // from y 1700 to 1920.
    panel->Stretch(10, 1700, 30, 0);
    Canvas::UpdateAll();
    const Rect r = panel->screenRect();
    EXPECT_NEAR(r.x, 10, 0.01f);
    EXPECT_NEAR(r.x + r.width, 1050, 0.01f);
    EXPECT_NEAR(r.y, 1700, 0.01f);
    EXPECT_NEAR(r.y + r.height, 1920, 0.01f);
    // Moving the transform (as a tween does) moves the panel; the layout leaves it there.
    Vec3 p = panel->transform().localPosition();
    panel->transform().SetLocalPosition({p.x, p.y + 300, p.z});
    Canvas::UpdateAll();
    EXPECT_NEAR(panel->screenRect().y, 2000, 0.01f);
    // The move by 300 must also show in the anchored position, which was 0 because the pivot sits
    // on the top edge and the top inset is 0. If the layout wrote the old value back, the panel
    // would return to 1700.
    EXPECT_NEAR(panel->anchoredPosition().y, 300, 0.01f);
}

TEST_F(UiTest, HorizontalLayoutLinesChildrenUpCentred) {
    RectTransform* row = Box("HelperButtons", nullptr, {0.5f, 0}, {0.5f, 0}, {1000, 200}, {0, 100});
    auto* layout = row->gameObject().AddComponent<HorizontalLayoutGroup>();
    layout->spacing = 50;
    std::vector<RectTransform*> kids;
    for (const char* n : {"BtnAddBranch", "BtnShuffle", "BtnUndo"}) kids.push_back(Box(n, row, {0, 0}, {0.5f, 0.5f}, {200, 150}, {}));
    Canvas::UpdateAll();
    // 3 x 200 + 2 x 50 = 700 wide, centred in 1080: from 190 to 890.
    EXPECT_NEAR(kids[0]->screenRect().x, 190, 0.01f);
    // The second child starts one width and one gap after the first: 190 + 200 + 50 = 440.
    EXPECT_NEAR(kids[1]->screenRect().x, 440, 0.01f);
    EXPECT_NEAR(kids[2]->screenRect().x + 200, 890, 0.01f);
    // The row starts at y 100 and is 200 high; a child of 150 leaves 25 below and above.
    EXPECT_NEAR(kids[1]->screenRect().y, 100 + 25, 0.01f);
    kids[1]->gameObject().SetActive(false);  // hidden helpers leave no gap
    Canvas::UpdateAll();
    // Two children need 2 x 200 + 50 = 450, so the row now starts at (1080 - 450) / 2 = 315 and
    // the other child follows at 565.
    EXPECT_NEAR(kids[0]->screenRect().x, 315, 0.01f);
    EXPECT_NEAR(kids[2]->screenRect().x, 565, 0.01f);
}

TEST_F(UiTest, SafeAreaKeepsItsRectangleClearOfTheNotch) {
    // The area reaches from y 40 to 40 + 1780 = 1820, which leaves 100 pixels free at the top. A
    // child anchored to the top must therefore end at 1820, not 1920.
    Screen::SetSafeArea({0, 40, 1080, 1780});
    RectTransform* safe = CreateUIObject("SafeArea", &canvas->transform());
    safe->gameObject().AddComponent<SafeArea>();
    RectTransform* top = Box("Top", safe, {0.5f, 1}, {0.5f, 1}, {100, 100}, {});
    Canvas::UpdateAll();
    EXPECT_NEAR(safe->screenRect().y, 40, 0.01f);
    EXPECT_NEAR(top->screenRect().y + 100, 1820, 0.01f);
    // Screen is static, so the full area is put back for whatever runs next.
    Screen::SetSafeArea({0, 0, 1080, 1920});
}

TEST_F(UiTest, ATapOnAButtonAboveABranchGoesToTheButtonOnly) {
    TapArea* branch = Branch({0, 0, 0});  // centre of the screen
    RectTransform* rt = Box("BtnUndo", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 200}, {});
    auto* button = rt->gameObject().AddComponent<Button>();
    int clicks = 0;
    auto listening = button->onClick.Connect([&] { ++clicks; });
    Frames(1);

    Tap({540, 960});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(branch->downs, 0);

    // The button reaches 100 pixels from the centre and the branch more than 150, so this point
    // hits the branch alone.
    Tap({540 + 150, 960});  // beside the button, still on the branch
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(branch->downs, 1);

    // A label inside the button is part of it: the click reaches the button.
    RectTransform* label = CreateUIObject("Label", rt);
    // The label fills the button and lies above it, so a tap at the centre meets the label first
    // and has to be passed up to its parent.
    label->Stretch();
    label->gameObject().AddComponent<Text>()->text = "Undo";
    Tap({540, 960});
    EXPECT_EQ(clicks, 2);

    // Not interactable: it still covers the branch but does not click.
    button->interactable = false;
    Tap({540, 960});
    EXPECT_EQ(clicks, 2);
    // Still 1: a disabled button swallows the tap and does not hand it on to the world.
    EXPECT_EQ(branch->downs, 1);

    // A group that does not block raycasts lets the tap through to the world.
    rt->gameObject().AddComponent<CanvasGroup>()->blocksRaycasts = false;
    Tap({540, 960});
    EXPECT_EQ(branch->downs, 2);
}

TEST_F(UiTest, TopmostCanvasAndLastSiblingWin) {
    RectTransform* a = Box("Under", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 400}, {});
    RectTransform* b = Box("Over", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 400}, {});
    // Both boxes have the same rectangle, so sibling order alone decides: the later one is on top.
    // After SetAsFirstSibling the answer changes without a layout update in between.
    EXPECT_EQ(Canvas::RaycastAll({540, 960}), &b->gameObject());
    b->transform().SetAsFirstSibling();
    EXPECT_EQ(Canvas::RaycastAll({540, 960}), &a->gameObject());

    GameObject* popupRoot = GameObject::Create("PopupCanvas");
    popupRoot->AddComponent<RectTransform>();
    popupRoot->AddComponent<Canvas>()->sortingOrder = 10;
    RectTransform* popup = CreateUIObject("Popup", &popupRoot->transform());
    popup->sizeDelta = {100, 100};
    popup->gameObject().AddComponent<Image>();
    EXPECT_EQ(Canvas::RaycastAll({540, 960}), &popup->gameObject());
    // 150 pixels from the centre is outside the popup, which reaches 50, but inside the boxes,
    // which reach 200. A higher canvas therefore blocks just where it has something to hit.
    EXPECT_EQ(Canvas::RaycastAll({540 + 150, 960}), &a->gameObject());
    EXPECT_EQ(Canvas::RaycastAll({10, 10}), nullptr);
}

TEST_F(UiTest, ButtonLooksPressedWhileHeldAndDisabledWhenNotInteractable) {
    RectTransform* rt = Box("BtnPlay", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 200}, {});
    auto* button = rt->gameObject().AddComponent<Button>();
    auto* image = rt->gameObject().GetComponent<Image>();
    Frames(1);
    EXPECT_EQ(image->tint(), button->colors.normal);
    Input::PointerDown({540, 960});
    // The look is read after a frame each time the state changes, while the pointer is still held
    // down here.
    Frames(1);
    EXPECT_EQ(image->tint(), button->colors.pressed);
    Input::PointerUp({540, 960});
    Frames(1);
    EXPECT_EQ(image->tint(), button->colors.normal);
    // The button's own flag is left alone; the group above it is enough to make IsInteractable
    // false.
    rt->gameObject().AddComponent<CanvasGroup>()->interactable = false;
    Frames(1);
    EXPECT_FALSE(button->IsInteractable());
    EXPECT_EQ(image->tint(), button->colors.disabled);

    // Sprite swap instead of a tint when the looks are pictures.
    auto disabledLook = std::make_shared<Sprite>();
    // Set while the button is already disabled, so the next frame has to pick up the new picture
    // without a change of state.
    button->disabledSprite = disabledLook;
    Frames(1);
    EXPECT_EQ(image->activeSprite(), disabledLook.get());
}

TEST_F(UiTest, FindableByNameForScriptedTaps) {
    RectTransform* rt = Box("BtnPlay", nullptr, {0, 0}, {0, 0}, {100, 100}, {300, 400});
    int clicks = 0;
    auto listening = rt->gameObject().AddComponent<Button>()->onClick.Connect([&] { ++clicks; });
    TapArea* branch = Branch({-1, 3, 0});
    // Branch names each object "Branch", and Tap looks objects up by name, so it needs one of its
    // own. The same call reaches UI and world objects and returns false when no object has the
    // name.
    branch->gameObject().SetName("Branch 3");
    EXPECT_TRUE(EventSystem::Tap("BtnPlay"));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(EventSystem::Tap("Branch 3"));
    EXPECT_EQ(branch->downs, 1);
    EXPECT_FALSE(EventSystem::Tap("BtnMissing"));
    const auto p = EventSystem::ScreenPointOf(rt->gameObject());
    ASSERT_TRUE(p);
    // The point is the middle of the box, not its anchor or pivot: 300 + 50 and 400 + 50.
    EXPECT_NEAR(p->x, 350, 0.01f);
    EXPECT_NEAR(p->y, 450, 0.01f);
}

TEST_F(UiTest, ToggleAndSliderReportTheirValues) {
    RectTransform* t = Box("ToggleSound", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {0, 300});
    auto* toggle = t->gameObject().AddComponent<Toggle>();
    std::vector<bool> seen;
    auto listeningToggle = toggle->onValueChanged.Connect([&](bool on) { seen.push_back(on); });
    Tap({540, 1260});
    Tap({540, 1260});
    toggle->SetIsOnWithoutNotify(false);
    // The toggle starts switched on, so the first tap reports false and the second true. The
    // silent change adds no third entry.
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    EXPECT_FALSE(toggle->isOn());

    RectTransform* s = Box("Volume", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {800, 60}, {0, -300});
    RectTransform* fill = Box("Fill", s, {0, 0}, {0.5f, 0.5f}, {0, 0}, {});
    // Anchors from 0 to 0 across and 0 to 1 upwards, with no size of its own: the fill is as high
    // as the slider, and its width comes from the anchors alone. At value 1 it spans all 800.
    fill->anchorMax = {0, 1};
    auto* slider = s->gameObject().AddComponent<Slider>();
    slider->fillRect = fill;
    float last = -1;
    auto listeningSlider = slider->onValueChanged.Connect([&](float v) { last = v; });
    // The slider is 800 wide around x 540, so its left end is at 140, and 300 below the centre is
    // y 660. A press 600 from the left end gives 600 / 800 = 0.75 at once, before any drag.
    Input::PointerDown({140 + 600, 660});  // three quarters along
    EXPECT_NEAR(last, 0.75f, 1e-3f);
    Input::PointerMove({140 + 200, 660});  // dragged back to a quarter
    EXPECT_NEAR(slider->value(), 0.25f, 1e-3f);
    Input::PointerMove({-500, 660});  // past the end: clamped
    EXPECT_EQ(slider->value(), 0.f);
    Input::PointerUp({-500, 660});
    slider->SetValue(2);
    EXPECT_EQ(slider->value(), 1.f);
    Canvas::UpdateAll();
    EXPECT_NEAR(fill->screenRect().width, 800, 0.01f) << "the fill spans up to the value";
}

TEST_F(UiTest, InputFieldTakesTypedTextWhileFocused) {
    RectTransform* rt = Box("NameField", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {600, 100}, {});
    auto* field = rt->gameObject().AddComponent<InputField>();
    field->characterLimit = 5;
    std::string ended;
    auto listeningField = field->onEndEdit.Connect([&](const std::string& t) { ended = t; });
    // The text is handed in, one frame lets the field read it, and EndFrame closes that frame's
    // input so the next call starts afresh.
    auto type = [&](const std::string& s) {
        Input::TextEvent(s);
        Frames(1);
        Input::EndFrame();
    };
    type("ignored");
    EXPECT_EQ(field->text(), "") << "not focused yet";
    Tap({540, 960});
    EXPECT_TRUE(field->isFocused());
    // The limit is 5 characters: the first five take six bytes and fit, and the exclamation mark
    // is dropped. Counting bytes would lose the last letter too.
    type("h\xC3\xA9llo!");  // a two-byte character counts once
    EXPECT_EQ(field->text(), "h\xC3\xA9llo");
    Input::KeyEvent(KeyCode::Backspace, true);
    Frames(1);
    Input::EndFrame();
    Input::KeyEvent(KeyCode::Backspace, false);
    // One press removes one whole character.
    EXPECT_EQ(field->text(), "h\xC3\xA9ll");
    Input::KeyEvent(KeyCode::Return, true);
    Frames(1);
    Input::EndFrame();
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, "h\xC3\xA9ll");

    // A press elsewhere also ends the edit.
    Tap({540, 960});
    // Cleared after the field has focus again, so the value checked below must come from this
    // second edit. The field covers x 240 to 840 and y 910 to 1010, so a press at (10,10) is well
    // outside.
    ended.clear();
    Input::PointerDown({10, 10});
    Frames(1);
    Input::PointerUp({10, 10});
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, "h\xC3\xA9ll");
}

}  // namespace
