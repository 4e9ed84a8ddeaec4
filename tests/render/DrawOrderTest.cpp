/*
 * Builds small scenes and checks what BuildFrame puts in the DrawList, without rendering a pixel.
 * Most tests compare the names of the source objects in command order: sortingOrder decides first,
 * hierarchy breaks ties, and an enabled SortingGroup keeps its subtree together. Others step
 * frames to follow particles or a skeleton, or check the rectangle and texture range of a UI
 * image. The fixture supplies the camera and a sprite that the renderers share.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkeletonAnimation.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/render/SpriteRenderer.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class DrawOrderTest : public roost_test::EngineFixture {
protected:
    DrawOrderTest() {
        sprite->file = "unused.svg";
        GameObject::Create("Main Camera")->AddComponent<Camera>();
    }
    SpriteRenderer* Sprite(const std::string& name, int order, Transform* parent = nullptr) {
        auto* r = GameObject::Create(name, parent)->AddComponent<SpriteRenderer>();
        r->sprite = sprite;
        r->sortingOrder = order;
        return r;
    }
    SortingGroup* Group(const std::string& name, int order, Transform* parent = nullptr) {
        auto* g = GameObject::Create(name, parent)->AddComponent<SortingGroup>();
        g->sortingOrder = order;
        return g;
    }
    // Gives one name per command rather than per object, so an object that draws several particles
    // or skeleton parts appears several times in a row or wherever its commands fall.
    std::vector<std::string> Drawn() {
        DrawList list;
        BuildFrame(list);
        std::vector<std::string> names;
        for (const auto& c : list.commands) names.push_back(c.source->gameObject().name());
        return names;
    }
    // The type needs its namespace here because the helper method Sprite hides it inside this
    // class. The initializer runs before the constructor body, which already writes to the sprite.
    std::shared_ptr<engine::Sprite> sprite = std::make_shared<engine::Sprite>();
};

TEST_F(DrawOrderTest, SortingOrderThenHierarchy) {
    Sprite("a", 5);
    Sprite("b", 0);
    Sprite("c", 5);
    Sprite("d", -3);
    // Orders -3 and 0 come first; a and c tie at 5 and keep their creation order as siblings.
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"d", "b", "a", "c"}));
}

TEST_F(DrawOrderTest, HierarchyOrderIsDepthFirstAndFollowsSiblingIndex) {
    SpriteRenderer* parent = Sprite("parent", 0);
    Sprite("child1", 0, &parent->transform());
    SpriteRenderer* child2 = Sprite("child2", 0, &parent->transform());
    Sprite("after", 0);
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"parent", "child1", "child2", "after"}));
    // Only the order among siblings changes: the parent still precedes both children, and "after"
    // still follows the whole subtree.
    child2->transform().SetAsFirstSibling();
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"parent", "child2", "child1", "after"}));
}

TEST_F(DrawOrderTest, SortingGroupDrawsItsSubtreeAsOneLayer) {
    // A perch with its birds: inside the group the birds (orders 1..5) sort among themselves, but the
    // whole group sits at the group's order against the rest of the scene.
    SortingGroup* branch = Group("branch", 10);
    Sprite("bird5", 5, &branch->transform());
    Sprite("bird1", 1, &branch->transform());
    Sprite("perch", 0, &branch->transform());
    Sprite("overlay", 7);   // above orders 1..5, but below the group's 10
    Sprite("hud", 20);
    Sprite("background", -100);
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"background", "overlay", "perch", "bird1", "bird5", "hud"}));
}

TEST_F(DrawOrderTest, DisabledSortingGroupLetsChildrenSortWithEveryone) {
    SortingGroup* branch = Group("branch", 10);
    Sprite("bird5", 5, &branch->transform());
    Sprite("bird1", 1, &branch->transform());
    Sprite("overlay", 3);
    // With the group off its order of 10 no longer counts, so 1, 3 and 5 compare directly and the
    // overlay falls between the two birds.
    branch->SetEnabled(false);
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"bird1", "overlay", "bird5"}));
}

TEST_F(DrawOrderTest, NestedGroupsAndTiesBetweenGroups) {
    SortingGroup* outer = Group("outer", 1);
    Sprite("outerSprite", 0, &outer->transform());
    SortingGroup* inner = Group("inner", -1, &outer->transform());
    Sprite("innerHigh", 50, &inner->transform());
    SortingGroup* sibling = Group("sibling", 1);  // same order as outer: hierarchy decides
    Sprite("siblingSprite", -50, &sibling->transform());
    // Orders count only inside their own group. The inner group sits at -1, ahead of outerSprite
    // at 0, even though its sprite has order 50. The -50 of siblingSprite cannot lift it out of
    // its group, and the two outer groups tie at 1, so the one created first draws first.
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"innerHigh", "outerSprite", "siblingSprite"}));
}

TEST_F(DrawOrderTest, InactiveObjectsAndDisabledRenderersAreNotDrawn) {
    SpriteRenderer* hidden = Sprite("hidden", 0);
    SpriteRenderer* parent = Sprite("parent", 0);
    Sprite("child", 0, &parent->transform());
    SpriteRenderer* off = Sprite("off", 0);
    SpriteRenderer* clear = Sprite("clear", 0);
    hidden->gameObject().SetActive(false);
    // Disabling a renderer hides that renderer alone, so the child still draws; deactivating the
    // object or setting alpha to 0 are the other ways to drop a command.
    parent->SetEnabled(false);
    off->SetEnabled(false);
    clear->color.a = 0;
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"child"}));
}

TEST_F(DrawOrderTest, ParticlesSortLikeRenderersAndTrailBehindAMovingEmitter) {
    GameObject* bird = GameObject::Create("bird");
    bird->AddComponent<SpriteRenderer>()->sprite = sprite;
    bird->GetComponent<SpriteRenderer>()->sortingOrder = 2;
    GameObject* trail = GameObject::Create("trail", &bird->transform());
    auto* ps = trail->AddComponent<ParticleSystem>();
    ps->sortingOrder = 1;
    ps->rate = 60;
    ps->lifetime = 1;
    for (int i = 0; i < 30; ++i) {
        bird->transform().SetPosition({i * 0.1f, 0, 0});
        Frames(1);
    }
    ASSERT_GT(ps->particles().size(), 10u);
    // Emitted where the bird was: the oldest particles lie behind it.
    float minX = 100, maxX = -100;
    for (const auto& p : ps->particles()) {
        minX = std::min(minX, p.position.x);
        maxX = std::max(maxX, p.position.x);
    }
    // The bird ends at x = 2.9. Particles carried along with their emitter would all lie near
    // there and fail this bound, so it proves they stay where they were emitted.
    EXPECT_LT(minX, 1.0f);
    EXPECT_GT(maxX, 2.5f);
    const auto drawn = Drawn();
    // Each particle yields one command and the bird one more. The trail is a child of the bird,
    // but its order 1 against the bird's 2 puts the particles first.
    ASSERT_EQ(drawn.size(), ps->particles().size() + 1);
    EXPECT_EQ(drawn.back(), "bird");
    EXPECT_EQ(drawn.front(), "trail");
    // Off at rest: a deactivated trail emits nothing and draws nothing.
    trail->SetActive(false);
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"bird"}));
}

TEST_F(DrawOrderTest, OneShotEffectStopsEmittingAfterItsDuration) {
    auto* ps = GameObject::Create("confetti")->AddComponent<ParticleSystem>();
    ps->loop = false;
    ps->duration = 0.5f;
    ps->lifetime = 0.3f;
    ps->burst = 12;
    ps->Play();
    // The burst has to appear from Play itself, before any frame has run.
    EXPECT_EQ(ps->particles().size(), 12u);
    // The checks fall at 0.4, 0.6 and 1.1 seconds, around the 0.5 second duration. A particle
    // emitted at the very end would live until about 0.8, so none may remain at the last check.
    Advance(0.4);
    EXPECT_TRUE(ps->emitting());
    Advance(0.2);
    EXPECT_FALSE(ps->emitting());
    Advance(0.5);
    EXPECT_TRUE(ps->particles().empty()) << "the last particles live out their lifetime and go";
}

TEST_F(DrawOrderTest, ASkeletonDrawsAllItsPartsAtItsRenderersPlace) {
    auto data = SkeletonData::Load("Birds/Bird0");
    ASSERT_TRUE(data);
    Sprite("below", 1);
    GameObject* bird = GameObject::Create("bird");
    auto* anim = bird->AddComponent<SkeletonAnimation>();
    anim->skeletonData = data;
    anim->SetAnimation(0, "idle", true);
    bird->AddComponent<MeshRenderer>()->sortingOrder = 2;
    Sprite("above", 3);
    Frames(1);
    std::vector<SkeletonDrawPart> parts;
    anim->CollectDrawParts(parts);
    // With several parts the expected list shows that they stay together between the neighbours at
    // orders 1 and 3; a single part would prove little.
    ASSERT_GT(parts.size(), 3u);
    std::vector<std::string> expected{"below"};
    expected.insert(expected.end(), parts.size(), "bird");
    expected.push_back("above");
    EXPECT_EQ(Drawn(), expected);
}

TEST_F(DrawOrderTest, ImagesFillTheirRectangleSimpleAspectKeptOrFilled) {
    GameObject* root = GameObject::Create("Canvas");
    root->AddComponent<ui::RectTransform>();
    root->AddComponent<ui::Canvas>();
    ui::RectTransform* rt = ui::CreateUIObject("Icon", &root->transform());
    // With anchor and pivot both at the corner, the anchored position is the rectangle's own lower
    // corner. The expected values below reuse these numbers unchanged, so the test relies on one
    // canvas unit being one pixel.
    rt->SetAnchor({0, 0});
    rt->pivot = {0, 0};
    rt->sizeDelta = {400, 200};
    rt->SetAnchoredPosition({100, 100});
    auto* image = rt->gameObject().AddComponent<ui::Image>();
    auto picture = std::make_shared<engine::Sprite>();
    picture->width = picture->height = 50;  // square
    image->sprite = picture;
    // Each row gives the image settings, the rectangle expected on screen and the right end of the
    // texture range. The square picture fits the 200 height and is centred at x = 100 + (400 -
    // 200) / 2 = 200. A fill of 0.25 cuts both the width, to 100, and the texture range, to 0.25,
    // so the picture is cropped rather than squeezed.
    struct {
        bool preserveAspect;
        ui::Image::Type type;
        float fill;
        Rect drawn;
        float u1;
    } const cases[] = {
        {false, ui::Image::Type::Simple, 1, {100, 100, 400, 200}, 1},
        {true, ui::Image::Type::Simple, 1, {200, 100, 200, 200}, 1},     // square, centred
        {false, ui::Image::Type::Filled, 0.25f, {100, 100, 100, 200}, 0.25f},
        {false, ui::Image::Type::Filled, 2, {100, 100, 400, 200}, 1},   // clamped
    };
    for (const auto& c : cases) {
        image->preserveAspect = c.preserveAspect;
        image->type = c.type;
        image->fillAmount = c.fill;
        DrawList list;
        BuildFrame(list);
        ASSERT_EQ(list.commands.size(), 1u);
        const auto& cmd = list.commands[0];
        // Corners 0 and 2 are diagonally opposite, so these two points fix the whole rectangle.
        EXPECT_NEAR(cmd.corners[0].x, c.drawn.x, 0.01f);
        EXPECT_NEAR(cmd.corners[0].y, c.drawn.y, 0.01f);
        EXPECT_NEAR(cmd.corners[2].x, c.drawn.x + c.drawn.width, 0.01f);
        EXPECT_NEAR(cmd.corners[2].y, c.drawn.y + c.drawn.height, 0.01f);
        EXPECT_NEAR(cmd.uv1.x, c.u1, 1e-5f);
    }
    // Without a sprite the image is a plain panel of its colour.
    image->sprite = nullptr;
    DrawList list;
    BuildFrame(list);
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_EQ(list.commands[0].kind, DrawCommand::Kind::Solid);
}

}  // namespace
