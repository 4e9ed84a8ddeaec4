#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "board/GameController.h"
#include "engine/DrawList.h"
#include "engine/GameObject.h"
#include "engine/PixelImage.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/Window.h"
#include "scenes/BoardContent.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;

// The first solid fill of an SVG: the body colour of a bird's body part.
std::optional<Color> FirstFill(const std::string& file) {
    std::ifstream in(file);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string svg = ss.str();
    const auto at = svg.find("fill=\"#");
    if (at == std::string::npos) return std::nullopt;
    return Color::Hex(static_cast<unsigned>(std::stoul(svg.substr(at + 7, 6), nullptr, 16)));
}

bool EndsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

struct ScreenCase {
    int width, height;
};

class OffscreenTest : public roost_test::EngineFixture, public ::testing::WithParamInterface<ScreenCase> {
protected:
    OffscreenTest() {
        dir = fs::temp_directory_path() / ("roost_render_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    ~OffscreenTest() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path dir;
};

TEST_P(OffscreenTest, EveryBirdShowsItsColourOnItsSlotFacingInwardAndInsideTheScreen) {
    const auto [w, h] = GetParam();
    auto window = Window::Create({.width = w, .height = h, .headless = true});
    ASSERT_TRUE(window);
    Puzzle::BoardContent::RegisterBoardTestScene(1);
    ASSERT_TRUE(SceneManager::LoadScene(Puzzle::BoardContent::BOARD_TEST_SCENE));
    Advance(2.5);  // the birds fly in and land

    const fs::path png = dir / "level1.png";
    ASSERT_TRUE(window->SaveScreenshot(png.string()));
    const auto image = PixelImage::LoadPNG(png.string());
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width, w);
    ASSERT_EQ(image->height, h);

    DrawList list;
    BuildFrame(list);
    auto* game = FindObjectOfType<Puzzle::GameController>();
    ASSERT_TRUE(game);
    ASSERT_GT(game->BranchCount(), 1);
    int birds = 0;
    for (int b = 0; b < game->BranchCount(); ++b) {
        Puzzle::Branch* branch = game->GetBranch(b);
        const bool right = branch->direction == Puzzle::BranchDirection::RIGHT;
        int slot = 0;
        // Birds() runs bottom slot first.
        for (const auto& bird : branch->Birds()) {
            SCOPED_TRACE(::testing::Message() << "branch " << b << " slot " << slot);
            ASSERT_TRUE(bird);
            EXPECT_TRUE(NearlyEqual(bird->transform().position(), branch->birdPos[static_cast<size_t>(slot)]->transform().position(), 1e-3f))
                << "the bird sits on its slot";
            const auto* renderer = bird->gameObject().GetComponentInChildren<MeshRenderer>();
            ASSERT_TRUE(renderer);
            const DrawCommand* body = nullptr;
            for (const auto& c : list.commands) {
                if (c.source != renderer) continue;
                for (const Vec2& p : c.corners) {
                    EXPECT_GE(p.x, 0.f) << "clipped at the left edge: " << c.sprite->path;
                    EXPECT_LE(p.x, static_cast<float>(w)) << "clipped at the right edge: " << c.sprite->path;
                }
                if (c.sprite && EndsWith(c.sprite->path, "/Body")) body = &c;
            }
            ASSERT_TRUE(body) << "no body drawn";
            // The art faces +x: left-column birds stay as drawn, right-column birds are mirrored.
            const float across = body->corners[1].x - body->corners[0].x;
            EXPECT_EQ(across < 0, right) << "faces outward";

            const auto colour = FirstFill(body->sprite->file);
            ASSERT_TRUE(colour);
            // Over the body's box, the body colour must be a large share (wing, belly and
            // neighbours cover the rest).
            float x0 = body->corners[0].x, x1 = x0, y0 = body->corners[0].y, y1 = y0;
            for (const Vec2& p : body->corners) {
                x0 = std::min(x0, p.x);
                x1 = std::max(x1, p.x);
                y0 = std::min(y0, p.y);
                y1 = std::max(y1, p.y);
            }
            int match = 0, total = 0;
            for (float y = y0; y < y1; y += 2)
                for (float x = x0; x < x1; x += 2) {
                    ++total;
                    if (image->AtScreen({x, y}).DistanceTo(*colour) <= 40) ++match;
                }
            EXPECT_GT(match * 5, total) << "the bird's colour is missing at its slot: " << match << " of " << total;
            ++slot;
            ++birds;
        }
    }
    EXPECT_GT(birds, 0);
}

INSTANTIATE_TEST_SUITE_P(Aspects, OffscreenTest,
                         ::testing::Values(ScreenCase{1080, 1920}, ScreenCase{1080, 2400}, ScreenCase{1536, 2048}));

}  // namespace
