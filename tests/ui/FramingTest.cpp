// The board framed in windows of every shape, resized live: birds, branches, the header and the
// aid buttons on the screen, clear of the banner area and of each other; the board as large on a
// wide window as on a 9:16 one (relative to the window's height), no wider apart, and centred.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "support/DrawnRect.h"
#include "support/UiFixture.h"
#include "board/Branches.h"
#include "board/LevelBase.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "scenes/BoardFraming.h"
#include "ui/ButtonItem.h"

namespace ui_test {
namespace {

using roost_test::DrawnRect;
using roost_test::Overlap;

class FramingTest : public UiFixture {
protected:
    static engine::Rect ScreenRect(engine::GameObject* go) {
        return go->GetComponent<engine::ui::RectTransform>()->screenRect();
    }
    static bool Inside(const engine::Rect& r, float w, float h) {
        return r.x >= -0.5f && r.y >= -0.5f && r.x + r.width <= w + 0.5f && r.y + r.height <= h + 0.5f;
    }
};

struct Shape {
    const char* name;
    int w, h;
};
// The shapes a player's window takes, portrait to very wide, and a narrow desktop window.
const Shape kShapes[] = {{"9:16", 1080, 1920}, {"9:20", 1080, 2400}, {"3:4", 1440, 1920}, {"1:1", 1200, 1200},
                         {"16:9", 1600, 900}, {"21:9", 2100, 900}, {"1400x500", 1400, 500}, {"narrow", 360, 1100}};

// The tallest board: eleven branches, then the extra one, six a column.
Puzzle::LevelData TallestBoard() {
    Puzzle::LevelData data;
    for (int c = 0; c < 10; ++c) data.push_back({c, c, (c + 1) % 10, (c + 1) % 10});
    data.push_back({});
    return data;
}

TEST_F(FramingTest, AtEveryShapeTheBoardFitsItsPlayAreaAndKeepsItsSize) {
    Build();
    user().SetCurrentLevel(9);  // every aid button shows
    StartLevel(TallestBoard());
    game->AddBranch();
    Advance(1);
    ASSERT_EQ(game->BranchCount(), 12);

    struct Measured {
        float birdShare;  // a bird's drawn height over the window's height
        float gap;        // pixels between the columns' inner ends
        float perUnit;    // pixels per world unit
    };
    std::map<std::string, Measured> seen;
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(s.name);
        Resize(s.w, s.h);
        auto* camera = engine::Camera::main();
        ASSERT_NE(camera, nullptr);
        const float W = static_cast<float>(s.w), H = static_cast<float>(s.h);
        const engine::Rect header = ScreenRect(hud->PanelTop.get());
        const engine::Rect banner = ScreenRect(hud->PanelBannerAd.get());
        std::vector<engine::Rect> aids;
        for (ButtonItem* aid : {hud->BtnAddBranch.get(), hud->BtnShuffle.get(), hud->BtnUndo.get()}) {
            ASSERT_TRUE(aid->gameObject().activeInHierarchy());
            aids.push_back(ScreenRect(&aid->gameObject()));
        }

        // The interface: inside the window and clear of each other.
        EXPECT_TRUE(Inside(header, W, H));
        EXPECT_NEAR(banner.y, 0, 0.5f);
        EXPECT_LE(banner.height, 0.12f * H + 0.5f) << "the banner area takes more than its share";
        for (const auto& aid : aids) {
            EXPECT_TRUE(Inside(aid, W, H));
            EXPECT_FALSE(Overlap(aid, header));
            // Half a button's height between an aid button and the banner area.
            EXPECT_GE(aid.y - (banner.y + banner.height), aid.height / 2 - 0.5f);
        }

        // The board: every bird and every branch's tap area on the screen, clear of the header,
        // the aid buttons and the banner area; no two birds on one spot.
        float leftInner = -1e9f, rightInner = 1e9f, boardLeft = 1e9f, boardRight = -1e9f;
        std::vector<engine::Rect> birds;
        for (int i = 0; i < game->BranchCount(); ++i) {
            SCOPED_TRACE(testing::Message() << "branch " << i);
            Puzzle::Branch& b = *game->GetBranch(i);
            const auto drawn = DrawnRect(b.gameObject(), *camera);
            ASSERT_TRUE(drawn);
            const bool left = b.direction == Puzzle::BranchDirection::LEFT;
            if (left) leftInner = std::max(leftInner, drawn->x + drawn->width);
            else rightInner = std::min(rightInner, drawn->x);
            for (const auto& bird : b.Birds()) {
                const auto r = DrawnRect(bird->gameObject(), *camera);
                ASSERT_TRUE(r);
                EXPECT_TRUE(Inside(*r, W, H)) << "a bird is cut off at the edge";
                EXPECT_FALSE(Overlap(*r, header)) << "a bird under the header";
                EXPECT_FALSE(Overlap(*r, banner)) << "a bird in the banner area";
                for (const auto& aid : aids) EXPECT_FALSE(Overlap(*r, aid)) << "a bird on an aid button";
                for (const auto& other : birds)
                    EXPECT_FALSE(Overlap(*r, other, 0.5f * r->width)) << "two birds on one spot";
                birds.push_back(*r);
                boardLeft = std::min(boardLeft, r->x);
                boardRight = std::max(boardRight, r->x + r->width);
            }
            // Above the banner area and the aid buttons, below the header.
            EXPECT_GT(drawn->y, std::max(banner.y + banner.height, aids[0].y + aids[0].height) - 0.5f);
            EXPECT_LT(drawn->y + drawn->height, header.y + 0.5f);
        }
        ASSERT_FALSE(birds.empty());
        const float perUnit = H / (2 * camera->orthographicSize);
        seen[s.name] = {birds.front().height / H, rightInner - leftInner, perUnit};
        // Centred across the window.
        EXPECT_NEAR((boardLeft + boardRight) / 2, W / 2, 0.01f * W);
    }

    // Wider than 9:16: the birds at least 0.9 times as tall relative to the window, the columns no
    // further apart than the 9:16 gap scaled as the birds are.
    const Measured base = seen.at("9:16");
    ASSERT_GT(base.gap, 0);
    for (const Shape& s : kShapes) {
        if (s.w * 16 <= s.h * 9) continue;
        SCOPED_TRACE(s.name);
        const Measured m = seen.at(s.name);
        EXPECT_GE(m.birdShare, 0.9f * base.birdShare);
        EXPECT_LE(m.gap, base.gap * m.perUnit / base.perUnit + 1);
    }
}

TEST_F(FramingTest, TheBoardFollowsAResizeBackAndForth) {
    Build();
    StartLevel();
    auto column = [this] {
        return engine::Camera::main()->WorldToScreenPoint(game->levelBase()->leftBranches->transform().position());
    };
    Resize(1080, 1920);
    const float portrait = engine::Camera::main()->orthographicSize;
    const engine::Vec3 atEdge = column();
    EXPECT_LT(atEdge.x, 0.f) << "on 9:16 the column stands just past the screen's edge";
    Resize(1600, 900);
    EXPECT_GT(column().x, 0.1f * 1600) << "on 16:9 the board stands in from the edges";
    Resize(1080, 1920);
    EXPECT_FLOAT_EQ(engine::Camera::main()->orthographicSize, portrait);
    EXPECT_NEAR(column().x, atEdge.x, 0.01f);
    EXPECT_NEAR(column().y, atEdge.y, 0.01f) << "the board comes back to its place";
}

TEST_F(FramingTest, TheAidButtonsKeepTheirPlacesWhicheverALevelShows) {
    Build();
    std::map<std::string, float> first;
    // Level 3 shows undo alone, level 5 adds the extra branch, level 7 all three.
    for (int level : {3, 5, 7}) {
        SCOPED_TRACE(level);
        user().SetCurrentLevel(level - 1);
        StartLevel();
        engine::ui::Canvas::UpdateAll();
        for (ButtonItem* aid : {hud->BtnAddBranch.get(), hud->BtnShuffle.get(), hud->BtnUndo.get()}) {
            if (!aid->gameObject().activeInHierarchy()) continue;
            const engine::Rect r = ScreenRect(&aid->gameObject());
            auto [it, fresh] = first.emplace(aid->gameObject().name(), r.x);
            if (!fresh) EXPECT_NEAR(r.x, it->second, 0.5f) << aid->gameObject().name() << " moved";
        }
    }
    EXPECT_EQ(first.size(), 3u);
}

TEST_F(FramingTest, TheVeilAndTheCurtainCoverTheWholeView) {
    Build();
    StartLevel();
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(s.name);
        Resize(s.w, s.h);
        auto* camera = engine::Camera::main();
        for (engine::GameObject* piece : {game->levelBase()->shuffleOverlay.get(), &game->levelBase()->PanelLoader->gameObject()}) {
            // Measured shown and opaque, as when the curtain falls or the veil is on.
            auto* renderer = piece->GetComponent<engine::SpriteRenderer>();
            const bool was = piece->activeSelf();
            const engine::Color colour = renderer->color;
            piece->SetActive(true);
            renderer->color.a = 1;
            const auto r = DrawnRect(*piece, *camera);
            piece->SetActive(was);
            renderer->color = colour;
            ASSERT_TRUE(r) << piece->name();
            EXPECT_LE(r->x, 0.f);
            EXPECT_LE(r->y, 0.f);
            EXPECT_GE(r->x + r->width, static_cast<float>(s.w));
            EXPECT_GE(r->y + r->height, static_cast<float>(s.h));
        }
    }
}

TEST_F(FramingTest, ThePlayAreaLeavesTheHeaderAidRowAndBannerAreaAtAnyScale) {
    struct Case {
        float w, h;
        engine::Rect safe;
        float banner;
        float bottom, top;
    };
    // Below: the banner area, half a button (98) and the buttons (196); above: the header (200).
    const Case cases[] = {
        {1080, 1920, {0, 0, 1080, 1920}, 170, 464, 1720},     // the reference
        {2160, 3840, {0, 0, 2160, 3840}, 170, 928, 3440},     // twice the size, twice the room
        {1080, 2400, {0, 70, 1080, 2230}, 170, 464, 2100},    // notch and home bar: from the safe top
        {1920, 1080, {0, 0, 1920, 1080}, 170, 261, 967.5f},   // landscape: the height sets the scale (0.5625)
        {1080, 2400, {0, 300, 1080, 2000}, 170, 594, 2100},   // a home bar taller than the banner area
        {1400, 500, {0, 0, 1400, 500}, 300, 136.6f, 447.9f},  // a tall banner is held to 12 % of the height
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        const auto [bottom, top] = Scenes::BoardFraming::PlayArea(c.w, c.h, c.safe, c.banner);
        EXPECT_NEAR(bottom, c.bottom, 0.5f);
        EXPECT_NEAR(top, c.top, 0.5f);
    }
}

}  // namespace
}  // namespace ui_test
