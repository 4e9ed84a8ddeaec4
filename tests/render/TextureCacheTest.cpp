// Which raster a drawn size gets, and which rasters the cache keeps between uses.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/render/TextureCache.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;

constexpr float kScreenW = 1080, kScreenH = 1920;

struct SizeCase {
    float w, h;  // drawn, in pixels, of a 100 x 80 picture
    int step;    // rung of the ladder
};

TEST(TextureCacheSizeStep, ADrawnSizeGetsTheSmallestRungAtLeastAsLarge) {
    const SizeCase cases[] = {
        {100, 80, 0},      // the picture's own size
        {100.5f, 80, 1},   // a hair larger: the next rung up, never a smaller raster
        {109, 87, 1},      // 2^(1/8) = 1.0905
        {110, 80, 2},
        {50, 40, -8},      // an octave down
        {50, 60, -3},      // the larger of the two scales decides: 0.75 ~ 2^(-3.3/8)
        {0, 0, -79},       // nothing drawn: a thousandth of the picture at least
        {600, 500, 22},    // 6.25 ~ 2^(21.2/8)
        {1e6f, 1e6f, 32},  // capped at 16 times the picture
    };
    for (const SizeCase& c : cases) {
        const int step = TextureCache::SizeStep(100, 80, c.w, c.h, 1.1f * kScreenW, 1.1f * kScreenH);
        EXPECT_EQ(step, c.step) << c.w << " x " << c.h;
        if (c.w > 1 && c.w < 1000) {
            const float k = std::exp2(static_cast<float>(step) / 8.f);
            EXPECT_GE(100 * k * 1.0001f, c.w);
            EXPECT_LT(100 * k, std::max(c.w, c.h * 100 / 80) * 1.0906f) << "at most one rung too large";
        }
    }
    // Growing sizes never go down the ladder.
    int last = -1000;
    for (float w = 10; w < 900; w *= 1.013f) {
        const int step = TextureCache::SizeStep(100, 80, w, w * 0.8f, 1.1f * kScreenW, 1.1f * kScreenH);
        EXPECT_GE(step, last) << w;
        last = step;
    }
}

class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("roost_cache_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        cache_.Attach(nullptr, true);
        cache_.SetOutputSize(static_cast<int>(kScreenW), static_cast<int>(kScreenH));
    }
    void TearDown() override {
        cache_.Drop();
        fs::remove_all(dir_);
    }
    std::shared_ptr<Sprite> Picture(const char* name, const char* fill) {
        const fs::path file = dir_ / name;
        std::ofstream(file) << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"80\"><rect width=\"100\" "
                               "height=\"80\" fill=\""
                            << fill << "\"/></svg>";
        auto s = std::make_shared<Sprite>();
        s->file = file.string();
        s->width = 100;
        s->height = 80;
        return s;
    }
    static bool KeepNone(const Sprite*) { return false; }

    fs::path dir_;
    TextureCache cache_;
};

TEST_F(TextureCacheTest, ARasterDependsOnTheDrawnSizeAloneAndIsMadeOncePerRung) {
    auto bird = Picture("bird.svg", "#aa3311");
    cache_.SetFrame(1);
    const TextureCache::Entry* first = cache_.For(*bird, 60, 48);
    ASSERT_TRUE(first && first->pixels);
    const int w = first->w, h = first->h;
    EXPECT_GE(w, 60);
    EXPECT_GE(h, 48);
    // A bird growing through the sizes between: one raster per rung, each made once.
    const std::int64_t before = cache_.made();
    for (int frame = 2; frame < 40; ++frame) {
        cache_.SetFrame(frame);
        const float grow = 1 + 0.5f * static_cast<float>(frame % 20) / 20;
        ASSERT_TRUE(cache_.For(*bird, 60 * grow, 48 * grow));
    }
    EXPECT_EQ(cache_.made() - before, 4) << "0.6 .. 0.885 of the picture: from rung -5 up to -1, each made once";
    // Back at the first size it gets the very raster it had, not a larger one that exists now.
    const TextureCache::Entry* again = cache_.For(*bird, 60, 48);
    ASSERT_TRUE(again);
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->w, w);
    EXPECT_EQ(again->h, h);
    TextureCache fresh;
    fresh.Attach(nullptr, true);
    fresh.SetOutputSize(static_cast<int>(kScreenW), static_cast<int>(kScreenH));
    const TextureCache::Entry* alone = fresh.For(*bird, 60, 48);
    ASSERT_TRUE(alone);
    EXPECT_EQ(alone->w, w);
    EXPECT_EQ(alone->h, h);
    fresh.Drop();
}

TEST_F(TextureCacheTest, IdleRastersStayWithinTheBudgetAndTheLeastRecentlyDrawnGoFirst) {
    auto a = Picture("a.svg", "#112233"), b = Picture("b.svg", "#445566");
    cache_.SetFrame(10);
    ASSERT_TRUE(cache_.For(*a, 100, 80));
    cache_.SetFrame(20);
    ASSERT_TRUE(cache_.For(*b, 100, 80));
    const std::size_t one = 100 * 80 * 4;
    // Long idle but within the budget: both stay and are not made again.
    cache_.SetFrame(1000);
    cache_.Evict(900, KeepNone, 2 * one);
    EXPECT_EQ(cache_.count(), 2);
    const std::int64_t made = cache_.made();
    cache_.SetFrame(1001);
    ASSERT_TRUE(cache_.For(*a, 100, 80));
    ASSERT_TRUE(cache_.For(*b, 100, 80));
    EXPECT_EQ(cache_.made(), made);
    // Room for one: the one drawn longer ago goes.
    cache_.SetFrame(1002);
    ASSERT_TRUE(cache_.For(*a, 100, 80));
    cache_.SetFrame(2000);
    cache_.Evict(1900, KeepNone, one);
    EXPECT_EQ(cache_.count(), 1);
    ASSERT_TRUE(cache_.For(*a, 100, 80));
    EXPECT_EQ(cache_.made(), made) << "a was drawn last and stayed";
    ASSERT_TRUE(cache_.For(*b, 100, 80));
    EXPECT_EQ(cache_.made(), made + 1) << "b went and is made again";
    // Recently drawn and kept sprites stay whatever the budget.
    cache_.SetFrame(3000);
    ASSERT_TRUE(cache_.For(*b, 100, 80));
    cache_.Evict(2990, [&](const Sprite* s) { return s == a.get(); }, 0);
    EXPECT_EQ(cache_.count(), 2);
    cache_.SetFrame(4000);
    cache_.Evict(3900, KeepNone, 0);
    EXPECT_EQ(cache_.count(), 0);
}

// Over the whole budget, rasters drawn a moment ago go too, off-screen ones first and the least
// recently drawn of them first; what the screen shows (kept) and what this frame drew stay.
TEST_F(TextureCacheTest, AllRastersStayWithinTheWholeBudgetAndWhatIsOnScreenStays) {
    auto shown = Picture("shown.svg", "#112233"), early = Picture("early.svg", "#445566"),
         late = Picture("late.svg", "#778899"), now = Picture("now.svg", "#aabbcc");
    const std::size_t one = 100 * 80 * 4;
    cache_.SetFrame(10);
    ASSERT_TRUE(cache_.For(*shown, 100, 80));
    cache_.SetFrame(20);
    ASSERT_TRUE(cache_.For(*early, 100, 80));
    cache_.SetFrame(30);
    ASSERT_TRUE(cache_.For(*late, 100, 80));
    cache_.SetFrame(40);
    ASSERT_TRUE(cache_.For(*now, 100, 80));
    EXPECT_EQ(cache_.bytes(), 4 * one);
    const auto onScreen = [&](const Sprite* s) { return s == shown.get(); };
    // None is idle yet (all drawn since frame 5); the whole budget alone decides.
    cache_.Evict(5, onScreen, 100 * one, 3 * one);
    EXPECT_EQ(cache_.count(), 3);
    const std::int64_t made = cache_.made();
    for (const auto* s : {shown.get(), late.get(), now.get()}) ASSERT_TRUE(cache_.For(*s, 100, 80));
    EXPECT_EQ(cache_.made(), made) << "the earliest off-screen raster went, the others stayed";
    // No room at all: only what is shown and what this frame drew are left.
    cache_.SetFrame(50);
    ASSERT_TRUE(cache_.For(*now, 100, 80));
    cache_.Evict(5, onScreen, 100 * one, 0);
    EXPECT_EQ(cache_.count(), 2);
    EXPECT_EQ(cache_.bytes(), 2 * one);
    ASSERT_TRUE(cache_.For(*shown, 100, 80));
    ASSERT_TRUE(cache_.For(*now, 100, 80));
    EXPECT_EQ(cache_.made(), made);
}

}  // namespace
