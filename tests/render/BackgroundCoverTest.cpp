// The background covers the view at every window shape, shows its ground above the aid buttons,
// and no sun, moon or cloud of it stands half under the header.
#include <gtest/gtest.h>

#include "board/BackgroundManager.h"
#include "data/DataManager.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprites.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraFit.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "scenes/BackgroundCover.h"
#include "scenes/BoardFraming.h"
#include "support/EngineFixture.h"

namespace {

struct Shape {
    int width, height;
    const char* picture;
    float groundRow;  // where the picture's hills begin, in its own pixels from the top
};

class BackgroundCoverTest : public roost_test::EngineFixture, public ::testing::WithParamInterface<Shape> {};
class BackgroundCoverSwitchTest : public roost_test::EngineFixture {};

TEST_P(BackgroundCoverTest, CoversTheViewAndKeepsTheSkyClearOfTheHeader) {
    const Shape shape = GetParam();
    engine::Screen::SetSize(shape.width, shape.height);
    engine::Screen::SetSafeArea({0, 0, static_cast<float>(shape.width), static_cast<float>(shape.height)});
    engine::GameObject* eye = engine::GameObject::Create("Main Camera");
    eye->transform().SetPosition({0, 0, -10});
    auto* camera = eye->AddComponent<engine::Camera>();
    camera->orthographicSize = 5;
    eye->AddComponent<engine::CameraFit>();
    engine::GameObject* back = engine::GameObject::Create("Background");
    auto* renderer = back->AddComponent<engine::SpriteRenderer>();
    renderer->sprite = engine::Sprites::Load(shape.picture);
    ASSERT_NE(renderer->sprite, nullptr);
    back->AddComponent<Scenes::BackgroundCover>();
    Frames(2);

    const float h = static_cast<float>(shape.height);
    const float centre = back->transform().position().y;
    const auto toScreen = [&](float worldY) { return camera->WorldToScreenPoint({0, worldY, 0}).y; };
    const float top = toScreen(centre + renderer->size.y / 2), bottom = toScreen(centre - renderer->size.y / 2);
    const float left = camera->WorldToScreenPoint({-renderer->size.x / 2, 0, 0}).x;
    // Covered: no edge of the picture inside the screen.
    EXPECT_GE(top, h - 0.5f);
    EXPECT_LE(bottom, 0.5f);
    EXPECT_LE(left, 0.5f);

    // Every sun, moon and cloud of the picture, in screen pixels (from the bottom edge), against
    // the header's lower edge: wholly below it, or wholly above it (under it or out of view).
    const float perPicturePixel = (top - bottom) / renderer->sprite->height;
    const auto [playBottom, headerBottom] = Scenes::BoardFraming::PlayArea(static_cast<float>(shape.width), h,
                                                                           engine::Screen::safeArea());
    // The ground shows above the aid buttons, and the sky above it.
    const float ground = top - shape.groundRow * perPicturePixel;
    EXPECT_GT(ground, playBottom) << "the hills are under the aid buttons or the banner";
    EXPECT_LT(ground, headerBottom) << "no sky shows";
    const auto& objects = Scenes::BackgroundCover::SkyObjects(shape.picture);
    ASSERT_FALSE(objects.empty());
    for (const auto& [objectTop, objectBottom] : objects) {
        const float upper = top - objectTop * perPicturePixel, lower = top - objectBottom * perPicturePixel;
        const bool belowHeader = upper <= headerBottom + 0.5f;
        const bool aboveHeaderEdge = lower >= headerBottom - 0.5f;
        EXPECT_TRUE(belowHeader || aboveHeaderEdge || lower >= h - 0.5f)
            << shape.picture << " object " << objectTop << ".." << objectBottom << " at " << lower << ".." << upper
            << " px, header from " << headerBottom << " px, screen " << h << " px";
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, BackgroundCoverTest,
                         ::testing::Values(Shape{1080, 1920, "Sprites/Backgrounds/Meadow", 1200},
                                           Shape{1080, 2400, "Sprites/Backgrounds/Meadow", 1200},
                                           Shape{1536, 2048, "Sprites/Backgrounds/Meadow", 1200},
                                           Shape{1536, 2048, "Sprites/Backgrounds/Dusk", 1180},
                                           Shape{1200, 1200, "Sprites/Backgrounds/MeadowWide", 650},
                                           Shape{1600, 900, "Sprites/Backgrounds/SnowWide", 640},
                                           Shape{1600, 900, "Sprites/Backgrounds/MeadowWide", 650},
                                           Shape{2100, 900, "Sprites/Backgrounds/DuskWide", 650},
                                           Shape{2100, 900, "Sprites/Backgrounds/MeadowWide", 650},
                                           Shape{1400, 500, "Sprites/Backgrounds/MeadowWide", 650},
                                           Shape{1400, 500, "Sprites/Backgrounds/SnowWide", 640},
                                           Shape{1400, 500, "Sprites/Backgrounds/DuskWide", 650}));

// With its catalogue on the object, the cover shows the tall picture in a tall window and the
// wide one in a window at least as wide as it is tall, following a resize.
TEST_F(BackgroundCoverSwitchTest, TheWindowsShapePicksThePicture) {
    engine::GameObject* eye = engine::GameObject::Create("Main Camera");
    eye->transform().SetPosition({0, 0, -10});
    eye->AddComponent<engine::Camera>();
    eye->AddComponent<engine::CameraFit>();
    const DataManager records;  // a new player: the first background is selected
    engine::GameObject* back = engine::GameObject::Create("Background");
    auto* renderer = back->AddComponent<engine::SpriteRenderer>();
    back->AddComponent<Scenes::BackgroundCover>();
    auto* backgrounds = back->AddComponent<Puzzle::BackgroundManager>(records);
    backgrounds->backgroundImage = renderer;
    Puzzle::BackgroundSkin skin;
    skin.background = engine::Sprites::Load("Sprites/Backgrounds/Meadow");
    skin.backgroundWide = engine::Sprites::Load("Sprites/Backgrounds/MeadowWide");
    ASSERT_TRUE(skin.background && skin.backgroundWide);
    backgrounds->backgrounds = {skin};
    backgrounds->Reload();
    const struct {
        int w, h;
        bool wide;
    } shapes[] = {{1080, 1920, false}, {1600, 900, true}, {1200, 1200, true}, {1440, 1920, false}};
    for (const auto& s : shapes) {
        engine::Screen::SetSize(s.w, s.h);
        Frames(1);
        EXPECT_EQ(renderer->sprite, s.wide ? skin.backgroundWide : skin.background) << s.w << "x" << s.h;
    }
}

TEST(BackgroundCropTest, TheSmallestMoveThatClearsTheHeaderStrip) {
    const std::vector<std::pair<float, float>> objects = {{260, 570}, {648, 732}};
    const struct {
        float preferred, slack, header, expected;
    } cases[] = {
        {420, 840, 112, 148},   // the sun under the strip: up until the strip ends above the first object
        {700, 1313, 63, 732},   // a cloud: the strip starts just below it (the nearer side)
        {630, 1313, 63, 585},   // nearer its top: the strip ends just above it
        {600, 1313, 40, 600},   // already clear: unchanged
        {0, 0, 200, 0},         // no slack: the picture cannot move
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(Scenes::BackgroundCover::CropClearOf(objects, c.preferred, c.slack, c.header), c.expected)
            << c.preferred << " " << c.slack << " " << c.header;
}

}  // namespace
