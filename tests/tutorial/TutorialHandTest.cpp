// The pointing hand and the stand-alone hint: each instruction replaces the last one.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Tween.h"
#include "tutorial/TutorialFixture.h"

namespace tutorial_test {
namespace {

using engine::Vec3;

// Drives the hand and the hint directly, with no tutorial loaded, and watches positions and tween
// counts as frames pass. The hand's instructions move one shared game object, so a new one has to
// end the tween before it, or two tweens would write the same position. The hint follows the same
// rule on its child picture.
class TutorialHandTest : public TutorialFixture {};

TEST_F(TutorialHandTest, ASecondTapTargetReplacesTheFirstWithOneLoopingTap) {
    hand->SuggestClickTarget({100, 200, 0});
    // Leaves the first tap partway through, so the replacement happens while its tween is live.
    Advance(0.2);
    hand->SuggestClickTarget({600, 900, 0});
    EXPECT_TRUE(handObject->activeSelf());
    float low = 1e9f, high = -1e9f;
    for (int i = 0; i < 150; ++i) {  // 2.5 s: five half-second taps
        Frames(1);
        const Vec3 p = handObject->transform().position();
        // Checked on each frame: a leftover of the first tap would pull x back toward 100, perhaps
        // for a moment only.
        ASSERT_FLOAT_EQ(p.x, 600) << "frame " << i;
        low = std::min(low, p.y);
        high = std::max(high, p.y);
    }
    // Down 10 pixels and back, at the second target only.
    EXPECT_NEAR(low, 890, 0.5f);
    EXPECT_NEAR(high, 900, 0.5f);
    EXPECT_EQ(engine::Tweens::Manager().CountFor(handObject), 1);
}

TEST_F(TutorialHandTest, AGlideArrivesThenCallsBackOnceUnlessReplacedHiddenOrDestroyed) {
    struct Case {
        const char* name;
        void (*interrupt)(TutorialHandTest&);
        bool callsBack;
    };
    const Case cases[] = {
        {"runs to its end", [](TutorialHandTest&) {}, true},
        {"replaced by a tap target", [](TutorialHandTest& t) { t.hand->SuggestClickTarget({0, 0, 0}); }, false},
        {"hidden", [](TutorialHandTest& t) { t.hand->Hide(); }, false},
        {"hand destroyed", [](TutorialHandTest& t) { engine::Destroy(t.handObject); }, false},
    };
    for (const auto& c : cases) {  // the destroyed hand comes last
        SCOPED_TRACE(c.name);
        // The fixture creates the hand inactive and earlier cases move or hide it, so each case
        // begins with it active at the origin.
        handObject->SetActive(true);
        handObject->transform().SetPosition({0, 0, 0});
        int calls = 0;
        hand->MoveTo({400, 800, 0}, 0.5f, [&calls] { ++calls; });
        Advance(0.25);
        // Read before the interruption, because the last case destroys the object. Halfway through
        // 0.5 s a linear glide would be at 200; the range of 100 to 300 leaves room for easing.
        const Vec3 mid = handObject->transform().position();
        EXPECT_GT(mid.x, 100);  // on its way
        EXPECT_LT(mid.x, 300);
        c.interrupt(*this);
        // Far longer than the 0.25 s that remained, so a callback that survived the interruption
        // would show up.
        Advance(1.0);
        EXPECT_EQ(calls, c.callsBack ? 1 : 0);
        if (c.callsBack) {
            EXPECT_FLOAT_EQ(handObject->transform().position().x, 400);
            EXPECT_FLOAT_EQ(handObject->transform().position().y, 800);
        }
    }
}

TEST_F(TutorialHandTest, TheHintJabsDownAndRestartsFromRestWhenShownAgain) {
    hint->Show();
    engine::Transform* picture = hint->handPicture();
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(hintObject->activeSelf());
    Advance(0.1);
    EXPECT_LT(picture->localPosition().y, -5);  // the jab goes downward first
    Advance(0.3);
    hint->Show();
    // The reset has to happen inside Show itself, as no frame runs between the call and this
    // check.
    EXPECT_FLOAT_EQ(picture->localPosition().y, 0);
    // Counted on the child picture, which carries the tween, not on hintObject.
    EXPECT_EQ(engine::Tweens::Manager().CountFor(&picture->gameObject()), 1);
    Advance(3.1);  // it keeps repeating
    EXPECT_TRUE(engine::Tweens::IsTweening(&picture->gameObject()));
    hint->Hide();
    EXPECT_FALSE(hintObject->activeSelf());
    EXPECT_FALSE(engine::Tweens::IsTweening(&picture->gameObject()));
}

}  // namespace
}  // namespace tutorial_test
