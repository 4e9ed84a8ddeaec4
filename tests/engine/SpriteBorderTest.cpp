/*
 * Checks how a sprite's border is read from the data-border attribute of an SVG file. Each case
 * writes its opening tag to a file in a temporary resource root, loads it by name through the
 * sprite cache and compares the four sides.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/core/Resources.h"
#include "engine/render/Sprites.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {
class SpriteBorderTest : public roost_test::EngineFixture {
protected:
    SpriteBorderTest() : dir(std::filesystem::temp_directory_path() / ("roost_border_" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(dir);
        Resources::SetRoot(dir);
    }
    ~SpriteBorderTest() override {
        // The root is process-wide, so the real assets are restored before the folder goes.
        Resources::SetRoot(ROOST_ASSETS_DIR);
        std::filesystem::remove_all(dir);
    }
    void Write(const std::string& name, const std::string& tag) {
        std::ofstream(dir / (name + ".svg")) << tag << "<rect width=\"10\" height=\"10\"/></svg>";
    }
    std::filesystem::path dir;
};
}  // namespace

TEST_F(SpriteBorderTest, BordersAreReadFromTheSvgTagAndMalformedOnesIgnored) {
    // The four numbers are left, bottom, right and top, separated by spaces or commas. Too few
    // numbers or a negative one gives no border at all, not a partial one.
    struct Case {
        const char* tag;
        Sprite::Border border;
    } cases[] = {
        {R"(<svg width="100" height="60" data-border="10 4 12 6">)", {10, 4, 12, 6}},
        {R"(<svg width="100" height="60" data-border="10,4,12,6">)", {10, 4, 12, 6}},
        {R"(<svg width="100" height="60" data-border="10 4">)", {0, 0, 0, 0}},
        {R"(<svg width="100" height="60" data-border="-1 4 4 4">)", {0, 0, 0, 0}},
        {R"(<svg width="100" height="60">)", {0, 0, 0, 0}},
        // Only the <svg> tag counts, not an attribute of an inner shape.
        {R"(<svg width="100" height="60"><g data-border="1 2 3 4">)", {0, 0, 0, 0}},
    };
    int i = 0;
    for (const auto& c : cases) {
        // Every case has its own name, since the cache would otherwise return the sprite of an
        // earlier case.
        const std::string name = "s" + std::to_string(i++);
        Write(name, c.tag);
        auto sprite = Sprites::Load(name);
        ASSERT_NE(sprite, nullptr) << c.tag;
        // A rejected border must not spoil the rest: the sprite still loads with its proper width.
        EXPECT_FLOAT_EQ(sprite->width, 100) << c.tag;
        EXPECT_FLOAT_EQ(sprite->border.left, c.border.left) << c.tag;
        EXPECT_FLOAT_EQ(sprite->border.bottom, c.border.bottom) << c.tag;
        EXPECT_FLOAT_EQ(sprite->border.right, c.border.right) << c.tag;
        EXPECT_FLOAT_EQ(sprite->border.top, c.border.top) << c.tag;
    }
}
