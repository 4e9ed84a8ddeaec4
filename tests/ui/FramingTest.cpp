// The board framed in windows of every shape, resized live: birds, branches and the header on the
// screen, clear of the banner area and of each other, the board in the middle of the play area.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "support/UiFixture.h"
#include "board/Branches.h"
#include "board/LevelBase.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "scenes/BoardFraming.h"

namespace ui_test {
namespace {

class FramingTest : public UiFixture {};

engine::Rect ScreenRect(engine::GameObject* go) { return go->GetComponent<engine::ui::RectTransform>()->screenRect(); }

TEST_F(FramingTest, AtEveryShapeTheBoardFillsThePlayAreaClearOfTheHeaderAndTheBanner) {
    Build();
    // Four branches a column, the tallest a level of eight has.
    StartLevel({{0, 0, 1, 1}, {1, 1, 0, 0}, {2, 2, 3, 3}, {3, 3, 2, 2}, {4, 4, 5, 5}, {5, 5, 4, 4}, {}, {}});
    struct Shape {
        int w, h;
    };
    // 9:16, 9:20, 3:4, 16:9 and 1:1, one after another in the same window.
    for (const Shape s : {Shape{1080, 1920}, Shape{1080, 2400}, Shape{1536, 2048}, Shape{1920, 1080}, Shape{1440, 1440}}) {
        SCOPED_TRACE(testing::Message() << s.w << "x" << s.h);
        engine::Screen::SetSize(s.w, s.h);
        // A window without notch or home bar: its safe area is all of it (the window sets it so).
        engine::Screen::SetSafeArea({0, 0, static_cast<float>(s.w), static_cast<float>(s.h)});
        engine::ui::Canvas::UpdateAll();
        Frames(2);
        engine::ui::Canvas::UpdateAll();
        auto* camera = engine::Camera::main();
        ASSERT_NE(camera, nullptr);
        const float W = static_cast<float>(s.w), H = static_cast<float>(s.h);
        const engine::Rect header = ScreenRect(hud->PanelTop.get());
        const engine::Rect banner = ScreenRect(hud->PanelBannerAd.get());
        const engine::Rect aids = ScreenRect(hud->HelperButtons.get());
        EXPECT_GE(header.y, 0.f);
        EXPECT_LE(header.y + header.height, H + 0.5f);
        const float floor = std::max(banner.y + banner.height, aids.y + aids.height);
        const float ceiling = header.y;
        ASSERT_GT(ceiling, floor);
        auto screen = [&](engine::Vec3 world) { return camera->WorldToScreenPoint(world); };

        float lowest = H, highest = 0;
        std::vector<engine::Vec3> birds;
        for (int i = 0; i < game->BranchCount(); ++i) {
            const Puzzle::Branch& b = *game->GetBranch(i);
            for (int slot : {0, Puzzle::Branch::STACK_SIZE - 1}) {
                const engine::Vec3 p = screen(b.birdPos[static_cast<size_t>(slot)]->transform().position());
                EXPECT_GT(p.y, floor) << "branch " << i << " in the banner area or under the aid buttons";
                EXPECT_LT(p.y, ceiling) << "branch " << i << " under the header";
                lowest = std::min(lowest, p.y - 0.2f * (H / (2 * camera->orthographicSize)));
            }
            // The inner end is on the screen; the outer one is at (past) the screen's edge.
            const engine::Vec3 inner = screen(b.birdPos.back()->transform().position());
            const engine::Vec3 outer = screen(b.birdPos.front()->transform().position());
            EXPECT_GT(inner.x, 0.f);
            EXPECT_LT(inner.x, W);
            EXPECT_LT(std::min(outer.x, W - outer.x), 0.2f * W) << "branch " << i << " does not reach the edge";
            for (const auto& bird : b.Birds()) {
                const engine::Vec3 feet = bird->transform().position();
                const engine::Vec3 head = screen(feet + engine::Vec3{0, 0.8f, 0});
                const engine::Vec3 f = screen(feet);
                EXPECT_GT(f.x, 0.f);
                EXPECT_LT(f.x, W);
                EXPECT_GT(f.y, floor);
                EXPECT_LT(head.y, ceiling) << "a bird's head under the header";
                highest = std::max(highest, head.y);
                birds.push_back(feet);
            }
        }
        for (size_t a = 0; a < birds.size(); ++a)
            for (size_t b = a + 1; b < birds.size(); ++b) {
                const float dx = birds[a].x - birds[b].x, dy = birds[a].y - birds[b].y;
                EXPECT_GT(std::sqrt(dx * dx + dy * dy), 0.4f) << "two birds on one spot";  // neighbours on a perch: 0.49
            }
        // Centred in the play area, not floating high nor sitting low.
        const float middle = (lowest + highest) / 2, areaMiddle = (floor + ceiling) / 2;
        EXPECT_LT(std::fabs(middle - areaMiddle), 0.12f * (ceiling - floor))
            << "board middle " << middle << ", play area " << floor << ".." << ceiling;
    }
}

TEST_F(FramingTest, ThePlayAreaLeavesTheHeaderAidRowAndBannerAreaAtAnyScale) {
    struct Case {
        float w, h;
        engine::Rect safe;
        float bottom, top;
    };
    const Case cases[] = {
        {1080, 1920, {0, 0, 1080, 1920}, 400, 1720},        // the reference: 170 + 20 + 210 below, 200 above
        {2160, 3840, {0, 0, 2160, 3840}, 800, 3440},        // twice the size, twice the room
        {1080, 2400, {0, 70, 1080, 2230}, 400, 2100},       // notch and home bar: from the safe top
        {1920, 1080, {0, 0, 1920, 1080}, 225, 967.5f},      // landscape: the height sets the scale (0.5625)
        {1080, 2400, {0, 300, 1080, 2000}, 530, 2100},      // a home bar taller than the banner area
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        const auto [bottom, top] = Scenes::BoardFraming::PlayArea(c.w, c.h, c.safe);
        EXPECT_NEAR(bottom, c.bottom, 0.5f);
        EXPECT_NEAR(top, c.top, 0.5f);
    }
}

}  // namespace
}  // namespace ui_test
