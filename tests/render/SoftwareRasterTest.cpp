// The in-memory rasteriser on tiny pictures: where each texel lands for upright, mirrored,
// rotated and clipped quads, and what blending and tinting make of it.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "engine/render/SoftwareRaster.h"

namespace {

using namespace engine;
using namespace engine::raster;

constexpr std::uint32_t kGrey = 0xff404040, kRed = 0xffff0000, kGreen = 0xff00ff00, kBlue = 0xff0000ff, kWhite = 0xffffffff;
constexpr std::uint32_t kClear = 0x00123456, kHalfWhite = 0x80ffffff;

// 3 x 3 grey target; pitch wider than the row, so a blitter that ignores it shows.
struct Canvas {
    std::vector<std::uint32_t> px = std::vector<std::uint32_t>(3 * 5, kGrey);
    Target target() { return {px.data(), 3, 3, 5}; }
    std::uint32_t at(int x, int y) const { return px[static_cast<size_t>(y * 5 + x)]; }
};

// Rows top first: A B / C D.
struct Picture {
    std::array<std::uint32_t, 4> px;
    Image image() const { return {px.data(), 2, 2, 2}; }
};

const Picture kOpaque{{kRed, kGreen, kBlue, kWhite}};
const Picture kMixed{{kRed, kGreen, kClear, kHalfWhite}};

TEST(SoftwareRaster, UprightBlitCopiesBlendsAndSkipsByAlpha) {
    Canvas c;
    BlitUpright(c.target(), kMixed.image(), false, 1, 1, Tint{});
    EXPECT_EQ(c.at(1, 1), kRed);
    EXPECT_EQ(c.at(2, 1), kGreen);
    EXPECT_EQ(c.at(1, 2), kGrey) << "a transparent texel leaves the target";
    EXPECT_EQ(c.at(2, 2), 0xff9f9f9fu) << "half white over 0x40 grey";
    EXPECT_EQ(c.at(0, 0), kGrey);
}

TEST(SoftwareRaster, TintMultipliesColourAndAlpha) {
    Canvas c;
    BlitUpright(c.target(), kOpaque.image(), true, 0, 0, Tint{255, 255, 255, 128});
    EXPECT_EQ(c.at(0, 0), 0xff9f1f1fu) << "red at half alpha over grey";
    Canvas d;
    BlitUpright(d.target(), kOpaque.image(), true, 0, 0, Tint{0, 255, 255, 255});
    EXPECT_EQ(d.at(1, 1), 0xff00ffffu) << "white without its red";
}

TEST(SoftwareRaster, UprightBlitClipsAtEveryEdge) {
    for (auto [dx, dy] : {std::pair{-1, -1}, std::pair{2, 2}, std::pair{-2, 0}, std::pair{3, 0}}) {
        Canvas c;
        BlitUpright(c.target(), kOpaque.image(), true, dx, dy, Tint{});
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x) {
                const int sx = x - dx, sy = y - dy;
                const bool covered = sx >= 0 && sx < 2 && sy >= 0 && sy < 2;
                EXPECT_EQ(c.at(x, y), covered ? kOpaque.px[static_cast<size_t>(sy * 2 + sx)] : kGrey)
                    << "at " << x << "," << y << " placed " << dx << "," << dy;
            }
        EXPECT_EQ(c.px[3], kGrey) << "nothing written into the pitch padding";
    }
}

struct AffineCase {
    const char* name;
    Vec2 corners[4];  // target pixels, y down: corner 0 takes uv0, 1 (uv1.x, uv0.y), 3 (uv0.x, uv1.y)
    Vec2 uv0, uv1;
    std::array<std::uint32_t, 4> topLeft;  // target (0,0) (1,0) (0,1) (1,1)
};

class AffineBlit : public ::testing::TestWithParam<AffineCase> {};

TEST_P(AffineBlit, EveryTexelLandsWhereTheQuadPutsIt) {
    const AffineCase& k = GetParam();
    Canvas c;
    BlitAffine(c.target(), kOpaque.image(), k.corners, k.uv0, k.uv1, Tint{});
    EXPECT_EQ(c.at(0, 0), k.topLeft[0]);
    EXPECT_EQ(c.at(1, 0), k.topLeft[1]);
    EXPECT_EQ(c.at(0, 1), k.topLeft[2]);
    EXPECT_EQ(c.at(1, 1), k.topLeft[3]);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(c.at(2, i), kGrey) << "right column, row " << i;
        EXPECT_EQ(c.at(i, 2), kGrey) << "bottom row, column " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Quads, AffineBlit,
    ::testing::Values(
        AffineCase{"Upright", {{0, 2}, {2, 2}, {2, 0}, {0, 0}}, {0, 0}, {1, 1}, {kRed, kGreen, kBlue, kWhite}},
        AffineCase{"MirroredByUv", {{0, 2}, {2, 2}, {2, 0}, {0, 0}}, {1, 0}, {0, 1}, {kGreen, kRed, kWhite, kBlue}},
        AffineCase{"MirroredByCorners", {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, {0, 0}, {1, 1}, {kBlue, kWhite, kRed, kGreen}},
        AffineCase{"QuarterTurn", {{2, 2}, {2, 0}, {0, 0}, {0, 2}}, {0, 0}, {1, 1}, {kGreen, kWhite, kRed, kBlue}},
        AffineCase{"HalfOffTheLeft", {{-1, 2}, {1, 2}, {1, 0}, {-1, 0}}, {0, 0}, {1, 1}, {kGreen, kGrey, kWhite, kGrey}},
        AffineCase{"Degenerate", {{0, 2}, {0, 2}, {0, 0}, {0, 0}}, {0, 0}, {1, 1}, {kGrey, kGrey, kGrey, kGrey}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SoftwareRaster, AnUprightAffineBlitMatchesTheUprightOneWithATint) {
    Canvas a, b;
    const Vec2 corners[4] = {{1, 3}, {3, 3}, {3, 1}, {1, 1}};
    BlitAffine(a.target(), kMixed.image(), corners, {0, 0}, {1, 1}, Tint{200, 100, 50, 180});
    BlitUpright(b.target(), kMixed.image(), false, 1, 1, Tint{200, 100, 50, 180});
    EXPECT_EQ(a.px, b.px);
}

TEST(SoftwareRaster, MirrorSwapsColumnsAndRows) {
    Picture p = kOpaque;
    auto* bytes = reinterpret_cast<std::uint8_t*>(p.px.data());
    Mirror(bytes, 2, 2, 8, 4, true, false);
    EXPECT_EQ(p.px, (std::array<std::uint32_t, 4>{kGreen, kRed, kWhite, kBlue}));
    Mirror(bytes, 2, 2, 8, 4, false, true);
    EXPECT_EQ(p.px, (std::array<std::uint32_t, 4>{kWhite, kBlue, kGreen, kRed}));
    EXPECT_TRUE(AllOpaque(kOpaque.image()));
    EXPECT_FALSE(AllOpaque(kMixed.image()));
}

}  // namespace
