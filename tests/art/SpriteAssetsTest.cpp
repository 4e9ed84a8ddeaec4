/*
 * Pins the sprite sizes, perch positions and stretch borders that the art has to keep. Two tests
 * walk tables of sprite paths through Sprites::Load and compare what comes back; the third reads
 * the branch layout as JSON through Resources and checks its slots against the limits of the
 * sprite. Missing art stops a test at once, since the loaded object is read straight afterwards,
 * while a wrong number is reported and the loop goes on.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Resources.h"
#include "engine/render/Sprites.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {
class SpriteAssetsTest : public roost_test::EngineFixture {};
}  // namespace

TEST_F(SpriteAssetsTest, EverySpriteTheGameNamesExistsWithItsDocumentedSize) {
    struct Case {
        // Owns its text because many paths are joined from pieces in the loops below; a bare
        // pointer into such a temporary would dangle.
        std::string path;
        float width, height;
    };
    std::vector<Case> cases;
    // Gives nine paths, Oak1 to Cherry3, all of one size, so the styles can stand in for one
    // another.
    for (const char* style : {"Oak", "Birch", "Cherry"})
        for (int v = 1; v <= 3; ++v) cases.push_back({std::string("Sprites/Branches/") + style + std::to_string(v), 480, 170});
    for (const char* bg : {"Meadow", "Dusk", "Snow"}) cases.push_back({std::string("Sprites/Backgrounds/") + bg, 1080, 1920});
    cases.push_back({"Sprites/Board/IconOk", 96, 96});
    cases.push_back({"Sprites/Board/IconWrong", 96, 96});
    cases.push_back({"Sprites/Board/ShuffleOverlay", 1080, 1920});
    cases.push_back({"Sprites/Board/Curtain", 1080, 1920});
    for (const char* icon : {"IconUndo", "IconShuffle", "IconBranch", "IconPause", "IconShop", "IconReplay",
                             "IconSettings", "IconGem", "Star", "Hand", "Coin", "IconClose", "IconHome", "IconPlay",
                             "IconSound", "IconSoundOff", "IconMusic", "IconMusicOff", "IconVibrate", "IconLock"})
        cases.push_back({std::string("Sprites/UI/") + icon, 128, 128});
    cases.push_back({"Sprites/UI/AdBadge", 90, 64});
    cases.push_back({"Sprites/UI/ButtonGreen", 360, 130});
    cases.push_back({"Sprites/UI/Panel", 900, 1100});
    for (const char* tile : {"BirdSkinDefault", "BirdSkinParty", "BirdSkinWinter", "BranchOak", "BranchBirch",
                             "BranchCherry", "BackgroundMeadow", "BackgroundDusk", "BackgroundSnow"})
        cases.push_back({std::string("Sprites/UI/Shop/") + tile, 200, 200});
    for (const auto& c : cases) {
        auto sprite = Sprites::Load(c.path);
        ASSERT_NE(sprite, nullptr) << c.path;
        EXPECT_FLOAT_EQ(sprite->width, c.width) << c.path;
        EXPECT_FLOAT_EQ(sprite->height, c.height) << c.path;
    }
}

TEST_F(SpriteAssetsTest, BranchSlotsLieOnTheLimbInsideTheScreenWithRoomForABird) {
    auto layout = Resources::LoadJson("Sprites/Branches/layout");
    ASSERT_TRUE(layout.has_value());
    const auto& slots = (*layout)["slots"];
    ASSERT_EQ(slots.size(), 4u);
    const float centre = (*layout)["spriteCentre"][0].get<float>();
    // Half the width, because the sprite is placed by its centre: its right edge is at centre +
    // half.
    const float half = (*layout)["spriteSize"][0].get<float>() / 2;
    // Birds are about 0.9 wide: the first must clear the screen edge (0.15 beyond the column's
    // x), neighbours must not sit on each other, the last must stay on the sprite.
    float previous = -1;
    for (const auto& s : slots) {
        const float x = s[0].get<float>();
        // Half a bird is 0.45, so the first slot must be at 0.6 or more. The negative start value
        // of previous marks the first slot.
        if (previous < 0) EXPECT_GE(x, 0.15f + 0.45f);
        else EXPECT_GE(x - previous, 0.85f);
        // The right side of a bird on this slot must end before the sprite does. Checking each
        // slot covers the last one without singling it out.
        EXPECT_LT(x + 0.45f, centre + half);
        // The slots share one height, so the birds on a branch sit in a level row.
        EXPECT_NEAR(s[1].get<float>(), 0.1f, 1e-4);
        previous = x;
    }
}

TEST_F(SpriteAssetsTest, InterfacePiecesCarryTheirNineSliceBorders) {
    struct Case {
        const char* path;
        Sprite::Border border;
    } cases[] = {
        {"Sprites/UI/ButtonGreen", {48, 48, 48, 48}},
        {"Sprites/UI/Panel", {80, 80, 80, 190}},
        {"Sprites/UI/SliderBack", {22, 20, 22, 20}},
        {"Sprites/UI/LabelBox", {45, 42, 45, 42}},
        {"Sprites/UI/IconUndo", {0, 0, 0, 0}},  // icons are never sliced
    };
    for (const auto& c : cases) {
        auto sprite = Sprites::Load(c.path);
        ASSERT_NE(sprite, nullptr) << c.path;
        EXPECT_FLOAT_EQ(sprite->border.left, c.border.left) << c.path;
        EXPECT_FLOAT_EQ(sprite->border.bottom, c.border.bottom) << c.path;
        EXPECT_FLOAT_EQ(sprite->border.right, c.border.right) << c.path;
        EXPECT_FLOAT_EQ(sprite->border.top, c.border.top) << c.path;
        // The slices leave a middle to stretch.
        EXPECT_LT(sprite->border.left + sprite->border.right, sprite->width) << c.path;
        // Uses the loaded borders, not the table's. ButtonGreen, 360 by 130 with 48 on each side,
        // keeps 264 across and 34 in height; an icon with zero borders only needs a size above 0.
        EXPECT_LT(sprite->border.bottom + sprite->border.top, sprite->height) << c.path;
    }
}
