/*
 * Checks that the camera's conversions between world, viewport and screen agree with each other
 * and with the quads that BuildFrame emits. The fixture places one orthographic camera, and each
 * test compares its results with positions worked out by hand. The aspect tests set the screen
 * size first, because the visible width follows from it. Screen points count from the bottom-left
 * corner with y growing upwards.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class CameraTest : public roost_test::EngineFixture {
protected:
    // The camera stands away from the origin, so a conversion that ignored its position would
    // fail. The size of 5 is half the visible height, which makes the view 10 units tall.
    CameraTest() {
        GameObject* go = GameObject::Create("Main Camera");
        go->transform().SetPosition({1, 2, -10});
        camera = go->AddComponent<Camera>();
        camera->orthographicSize = 5;
    }
    // Belongs to the game object it was added to; the fixture only points at it.
    Camera* camera;
};

struct ScreenCase {
    int width, height;
};

class CameraAspectTest : public CameraTest, public ::testing::WithParamInterface<ScreenCase> {};

// Sends each point through the camera and through the matrix, then back to the world, so the three
// must agree.
TEST_P(CameraAspectTest, WorldToScreenMapsTheVisibleRectangleOntoThePixels) {
    const auto [w, h] = GetParam();
    Screen::SetSize(w, h);
    // Half the visible width: at 1080 x 1920 it is 5 * 0.5625 = 2.8125 units.
    const float halfW = 5.f * static_cast<float>(w) / static_cast<float>(h);
    struct {
        Vec3 world;
        Vec2 screen;
    } const points[] = {
        {{1, 2, 0}, {w / 2.f, h / 2.f}},                 // the camera's centre
        {{1 - halfW, 2 - 5, 0}, {0, 0}},                 // bottom-left corner
        {{1 + halfW, 2 + 5, 0}, {float(w), float(h)}},   // top-right corner
        {{1 + halfW / 2, 2 - 2.5f, 0}, {w * 0.75f, h * 0.25f}},
    };
    const Affine2 m = WorldToScreenMatrix(*camera);
    for (const auto& p : points) {
        const Vec3 s = camera->WorldToScreenPoint(p.world);
        EXPECT_NEAR(s.x, p.screen.x, 0.01f);
        EXPECT_NEAR(s.y, p.screen.y, 0.01f);
        const Vec2 viaMatrix = m.Apply(p.world.xy());
        EXPECT_NEAR(viaMatrix.x, p.screen.x, 0.01f);
        EXPECT_NEAR(viaMatrix.y, p.screen.y, 0.01f);
        const Vec3 back = camera->ScreenToWorldPoint({p.screen.x, p.screen.y, 0});
        EXPECT_NEAR(back.x, p.world.x, 1e-3f);
        EXPECT_NEAR(back.y, p.world.y, 1e-3f);
    }
    const Vec3 v = camera->ViewportToScreenPoint({0.25f, 0.5f, 0});
    EXPECT_NEAR(v.x, w * 0.25f, 0.01f);
    EXPECT_NEAR(v.y, h * 0.5f, 0.01f);
}

// Names each test after its size, such as 1080x1920.
INSTANTIATE_TEST_SUITE_P(Aspects, CameraAspectTest,
                         ::testing::Values(ScreenCase{1080, 1920}, ScreenCase{1080, 2400}, ScreenCase{1536, 2048},
                                           ScreenCase{540, 960}),
                         [](const auto& info) { return std::to_string(info.param.width) + "x" + std::to_string(info.param.height); });

// The sprite is centred on (2, 3) and measures 2 x 1 units, so it spans x from 1 to 3 and y from
// 2.5 to 3.5.
TEST_F(CameraTest, SpriteQuadLandsWhereWorldToScreenSaysAndMirrorsWithNegativeScale) {
    auto sprite = std::make_shared<Sprite>();
    sprite->width = 200;
    sprite->height = 100;  // 2 x 1 world units
    GameObject* go = GameObject::Create("perch");
    go->transform().SetPosition({2, 3, 0});
    auto* r = go->AddComponent<SpriteRenderer>();
    r->sprite = sprite;
    DrawList list;
    BuildFrame(list);
    ASSERT_EQ(list.commands.size(), 1u);
    const auto& c = list.commands[0];
    const Vec3 bl = camera->WorldToScreenPoint({1, 2.5f, 0}), tr = camera->WorldToScreenPoint({3, 3.5f, 0});
    // Corner 0 is the bottom left, corner 1 the bottom right and corner 2 the top right of the
    // unmirrored sprite.
    EXPECT_NEAR(c.corners[0].x, bl.x, 0.01f);
    EXPECT_NEAR(c.corners[0].y, bl.y, 0.01f);
    EXPECT_NEAR(c.corners[2].x, tr.x, 0.01f);
    EXPECT_NEAR(c.corners[2].y, tr.y, 0.01f);

    // Mirrored on the right: the sprite's left edge (uv 0) now lies on the right.
    go->transform().SetLocalScale({-1, 1, 1});
    // The list is rebuilt after each change, so commands are looked up afresh and the reference
    // taken above is not used again.
    BuildFrame(list);
    EXPECT_NEAR(list.commands[0].corners[0].x, tr.x, 0.01f);
    EXPECT_NEAR(list.commands[0].corners[1].x, bl.x, 0.01f);

    // flipX mirrors through the texture coordinates instead.
    go->transform().SetLocalScale({1, 1, 1});
    r->flipX = true;
    BuildFrame(list);
    // The corners are back in their unmirrored places; only the horizontal texture range is
    // reversed, running from 1 to 0.
    EXPECT_NEAR(list.commands[0].corners[0].x, bl.x, 0.01f);
    EXPECT_EQ(list.commands[0].uv0.x, 1.f);
    EXPECT_EQ(list.commands[0].uv1.x, 0.f);
}

}  // namespace
