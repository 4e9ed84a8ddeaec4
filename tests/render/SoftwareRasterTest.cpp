// The in-memory rasteriser on tiny pictures: where each texel lands for upright, mirrored,
// rotated and clipped quads, and what blending and tinting make of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/render/SoftwareRaster.h"

namespace {

using namespace engine;
using namespace engine::raster;

// Pixels are packed as alpha, red, green, blue from the top byte down, so kRed is 0xff in the
// alpha byte and 0xff in the red one.
constexpr std::uint32_t kGrey = 0xff404040, kRed = 0xffff0000, kGreen = 0xff00ff00, kBlue = 0xff0000ff, kWhite = 0xffffffff;
// kClear has alpha 0 but colour bits that are not zero, so copying it by mistake would leave a
// visible difference. kHalfWhite keeps its colour at full 0xff beside alpha 0x80: colour is not
// premultiplied.
constexpr std::uint32_t kClear = 0x00123456, kHalfWhite = 0x80ffffff;

// 3 x 3 grey target; pitch wider than the row, so a blitter that ignores it shows.
struct Canvas {
    // Three rows of five pixels: x 0 to 2 are the picture, x 3 and 4 are padding. The padding is
    // grey too, so a stray write there can be found in px.
    std::vector<std::uint32_t> px = std::vector<std::uint32_t>(3 * 5, kGrey);
    // The target points into px, so the Canvas must outlive every use of it. The clip members that
    // Compare fills in are left at their defaults.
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

// The flag after the image is false here, for a picture with clear and half-clear texels; the
// tests pass true together with kOpaque.
TEST(SoftwareRaster, UprightBlitCopiesBlendsAndSkipsByAlpha) {
    Canvas c;
    BlitUpright(c.target(), kMixed.image(), false, 1, 1, Tint{});
    EXPECT_EQ(c.at(1, 1), kRed);
    EXPECT_EQ(c.at(2, 1), kGreen);
    EXPECT_EQ(c.at(1, 2), kGrey) << "a transparent texel leaves the target";
    // Each channel is (255 * 128 + 64 * 127) / 255 = 159.87, and the expected 0x9f is 159: the
    // fraction is cut off, not rounded up. The alpha of the target stays 0xff.
    EXPECT_EQ(c.at(2, 2), 0xff9f9f9fu) << "half white over 0x40 grey";
    EXPECT_EQ(c.at(0, 0), kGrey);
}

TEST(SoftwareRaster, TintMultipliesColourAndAlpha) {
    Canvas c;
    // The picture is opaque, yet the tint's alpha of 128 makes every texel half clear, so the blit
    // has to blend here instead of copying.
    BlitUpright(c.target(), kOpaque.image(), true, 0, 0, Tint{255, 255, 255, 128});
    // Red comes out as 0x9f as for half white. Green and blue have nothing added, so 64 * 127 /
    // 255 = 31.87 leaves 0x1f.
    EXPECT_EQ(c.at(0, 0), 0xff9f1f1fu) << "red at half alpha over grey";
    Canvas d;
    BlitUpright(d.target(), kOpaque.image(), true, 0, 0, Tint{0, 255, 255, 255});
    EXPECT_EQ(d.at(1, 1), 0xff00ffffu) << "white without its red";
}

TEST(SoftwareRaster, UprightBlitClipsAtEveryEdge) {
    // At (-1,-1) just texel D shows, in the target's top left; at (2,2) just A, in its bottom
    // right. The last two placements lie wholly outside and must leave the target as it was.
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
        // px[3] is the first padding pixel of the top row. With the picture placed at (3,0), an
        // unclipped blit would write texel A exactly there.
        EXPECT_EQ(c.px[3], kGrey) << "nothing written into the pitch padding";
    }
}

struct AffineCase {
    const char* name;
    // Texture v runs upwards while target y runs down: corner 0 with uv (0,0) takes the bottom
    // left of the picture. That is why the upright case lists (0,2) first.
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
    // The quads reach no further than x = 2 and y = 2, and the next pixel centres lie at 2.5, so
    // the third column and row must stay grey. Together with the four checks above this covers the
    // whole target.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(c.at(2, i), kGrey) << "right column, row " << i;
        EXPECT_EQ(c.at(i, 2), kGrey) << "bottom row, column " << i;
    }
}

// In QuarterTurn the first edge runs up the right side and the other runs left along the bottom.
// The centre of target (0,0) is then three quarters along both, which is column 1 of the picture's
// top row: green. HalfOffTheLeft moves the quad one pixel left, so the picture's right column
// lands in target column 0. Degenerate has no width, so it has no inverse mapping and must draw
// nothing.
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

// Both calls cover target pixels 1 and 2 in each direction. Comparing px as a whole includes the
// padding and demands the same rounding of tint and blend, so a change to the arithmetic of one
// blitter must be made in the other.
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
    // The numbers are width, height, bytes per row and bytes per pixel. Mirror works in place,
    // hence the copy of kOpaque, and the second call starts from the result of the first: after
    // both, the picture is turned by 180 degrees.
    Mirror(bytes, 2, 2, 8, 4, true, false);
    EXPECT_EQ(p.px, (std::array<std::uint32_t, 4>{kGreen, kRed, kWhite, kBlue}));
    Mirror(bytes, 2, 2, 8, 4, false, true);
    EXPECT_EQ(p.px, (std::array<std::uint32_t, 4>{kWhite, kBlue, kGreen, kRed}));
    EXPECT_TRUE(AllOpaque(kOpaque.image()));
    EXPECT_FALSE(AllOpaque(kMixed.image()));
}


// The blitter against the plainest per-pixel form of the same mapping: every pixel of the row's
// span sampled on its own (clamped into the picture), tinted and blended one at a time. Pictures
// and targets are large enough for the wide paths, their remainders and the clamped edges.
struct ReferenceCase {
    const char* name;
    float angle;       // radians, about the quad's centre
    float sx, sy;      // picture pixels to target pixels (negative: mirrored)
    Vec2 centre;       // in the target
    Vec2 uv0, uv1;
    Tint tint;
    // The upper bounds are exclusive: 61 to 62 is one column. An upper bound of 1 << 30 lies
    // beyond the target and so clips nothing.
    int clip[4];       // x0 y0 x1 y1
};

// googletest finds this overload by argument lookup and prints the case's name in place of the raw
// bytes of the struct.
void PrintTo(const ReferenceCase& k, std::ostream* os) { *os << k.name; }

// Maps target pixels back into the picture: for each row it finds the span whose centres lie
// inside the quad, then samples, tints and blends pixel by pixel. The quad must have an area,
// because the inverse divides by det. The float expressions and the places where they are cut to
// integers decide which texel is hit, so reordering them can make exact comparison fail.
void ReferenceBlit(const Target& out, const Image& src, const Vec2 p[4], Vec2 uv0, Vec2 uv1, Tint tint) {
    const float e1x = p[1].x - p[0].x, e1y = p[1].y - p[0].y, e2x = p[3].x - p[0].x, e2y = p[3].y - p[0].y;
    const float det = e1x * e2y - e1y * e2x;
    // These four are the inverse of the edge matrix: s and t run from 0 to 1 along the two edges
    // from corner 0, and is_x is what s gains when x grows by one pixel.
    const float is_x = e2y / det, is_y = -e2x / det, it_x = -e1y / det, it_y = e1x / det;
    const float tw = static_cast<float>(src.w), th = static_cast<float>(src.h);
    // Turns s and t into texel positions, with v flipped because rows are stored top first. For uv
    // 0 to 1 and 23 rows, av is 23 and bv is -23: t = 0 gives the bottom of the picture, t = 1 its
    // top.
    const float au = uv0.x * tw, bu = (uv1.x - uv0.x) * tw, av = (1 - uv0.y) * th, bv = -(uv1.y - uv0.y) * th;
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, p[i].x), maxX = std::max(maxX, p[i].x);
        minY = std::min(minY, p[i].y), maxY = std::max(maxY, p[i].y);
    }
    const int xlo = std::max(0, static_cast<int>(std::floor(minX))), xhi = std::min(out.w - 1, static_cast<int>(std::ceil(maxX)));
    // Texel steps in 16.16 fixed point, cut towards zero. The small loss per pixel adds up along a
    // row, so the blitter must lose the same amount.
    const auto dfx = static_cast<std::int32_t>(bu * is_x * 65536.f), dfy = static_cast<std::int32_t>(bv * it_x * 65536.f);
    for (int y = std::max(0, static_cast<int>(std::floor(minY))); y <= std::min(out.h - 1, static_cast<int>(std::ceil(maxY))); ++y) {
        const float qy = static_cast<float>(y) + 0.5f - p[0].y;
        const float s0 = is_y * qy + is_x * (0.5f - p[0].x), t0 = it_y * qy + it_x * (0.5f - p[0].x);
        float lo = static_cast<float>(xlo), hi = static_cast<float>(xhi) + 1;
        for (auto [v0, dv] : {std::pair{s0, is_x}, std::pair{t0, it_x}}) {
            // Here s or t stays constant along the row. Either the whole row is within that pair
            // of edges or none of it is, in which case hi below lo empties the span.
            if (dv == 0) {
                if (v0 < 0 || v0 > 1) hi = lo - 1;
                continue;
            }
            // The two crossings with 0 and 1 come in falling order when dv is negative, hence the
            // min and max. With v0 = 1.5 and dv = -0.5 they are 3 and 1, so the span is 1 to 3.
            const float a = (0 - v0) / dv, b = (1 - v0) / dv;
            lo = std::max(lo, std::min(a, b));
            hi = std::min(hi, std::max(a, b));
        }
        // A pixel belongs to the span when its centre does: lo = 1 and hi = 3 give ceil(0.5) = 1
        // and floor(2.5) = 2, so pixels 1 and 2.
        const int spanA = std::max(xlo, static_cast<int>(std::ceil(lo - 0.5f)));
        const int spanB = std::min(xhi, static_cast<int>(std::floor(hi - 0.5f)));
        const auto fx = static_cast<std::int32_t>((au + bu * (s0 + is_x * static_cast<float>(spanA))) * 65536.f);
        const auto fy = static_cast<std::int32_t>((av + bv * (t0 + it_x * static_cast<float>(spanA))) * 65536.f);
        for (int x = spanA; x <= spanB; ++x) {
            // The clip is tested per pixel and does not shorten the span. Otherwise the
            // fixed-point start would be taken at another x and round differently, and a clipped
            // picture would not match the unclipped one.
            if (x < out.clipX0 || x >= out.clipX1 || y < out.clipY0 || y >= out.clipY1) continue;
            const std::int64_t u = fx + static_cast<std::int64_t>(dfx) * (x - spanA), v = fy + static_cast<std::int64_t>(dfy) * (x - spanA);
            // The shift rounds down, so a position just below zero becomes texel -1 and is clamped
            // to 0. The clamp repeats the edge texels for uv outside 0 to 1 and catches an end
            // texel that rounds just outside.
            const auto tx = std::clamp<std::int64_t>(u >> 16, 0, src.w - 1), ty = std::clamp<std::int64_t>(v >> 16, 0, src.h - 1);
            const std::uint32_t texel = src.pixels[ty * src.pitch + tx];
            std::uint32_t& d = out.pixels[static_cast<std::ptrdiff_t>(y) * out.pitch + x];
            if (tint.plain()) {
                if (texel >> 24) d = Blend(d, texel, texel >> 24);
            } else {
                // The tinted alpha is the blend weight and is passed separately, so c carries no
                // alpha byte. With a tint alpha of 90, a texel of alpha 128 gets weight 45, while
                // one of alpha 1 gets 0 and is skipped.
                const std::uint32_t a = Div255((texel >> 24) * tint.a);
                const std::uint32_t c = (Div255(((texel >> 16) & 255) * tint.r) << 16) | (Div255(((texel >> 8) & 255) * tint.g) << 8) |
                                        Div255((texel & 255) * tint.b);
                if (a) d = Blend(d, c, a);
            }
        }
    }
}

struct Comparison {
    int differing = 0;  // pixels where the blitter and the reference disagree
    int changed = 0;    // pixels the reference changed
};

// 37 x 23 picture (pitch 40, garbage in the padding) with stripes of every kind of alpha, onto
// a 120 x 90 target (pitch 125) of assorted colours.
Comparison Compare(const ReferenceCase& k) {
    const int pw = 37, ph = 23, pitch = 40;
    std::vector<std::uint32_t> pic(static_cast<size_t>(pitch * ph), 0xdeadbeef);
    for (int y = 0; y < ph; ++y)
        for (int x = 0; x < pw; ++x) {
            // Stripes three pixels wide that shift from row to row, so opaque, clear and partial
            // texels meet within a short run. 1 and 254 sit right beside the values that allow
            // skipping or copying. At x = 4, y = 1 the index is (1 + 1) % 5 = 2: alpha 128.
            const std::uint32_t alpha = std::array<std::uint32_t, 5>{0, 255, 128, 1, 254}[(x / 3 + y) % 5];
            pic[static_cast<size_t>(y * pitch + x)] = (alpha << 24) | (static_cast<std::uint32_t>(x * 7) << 16) |
                                                      (static_cast<std::uint32_t>(y * 11) << 8) | static_cast<std::uint32_t>((x * y) & 255);
        }
    const Image image{pic.data(), pw, ph, pitch};
    const int tw = 120, th = 90, tpitch = 125;
    // Depends on the index alone, so it can be computed again afterwards to tell which pixels were
    // changed without keeping a third copy.
    auto background = [](size_t i) { return 0xff000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8); };
    std::vector<std::uint32_t> fast(static_cast<size_t>(tpitch * th));
    for (size_t i = 0; i < fast.size(); ++i) fast[i] = background(i);
    std::vector<std::uint32_t> slow = fast;
    Vec2 corners[4];
    // Corner 0 is the top left on the target but takes uv0, the picture's bottom. At angle 0 with
    // positive scales the picture therefore stands on its head; this is harmless, as both blits
    // get the same corners.
    const Vec2 local[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    const float c = std::cos(k.angle), s = std::sin(k.angle);
    for (int i = 0; i < 4; ++i) {
        const float x = local[i].x * pw * k.sx, y = local[i].y * ph * k.sy;
        corners[i] = {k.centre.x + c * x - s * y, k.centre.y + s * x + c * y};
    }
    BlitAffine({fast.data(), tw, th, tpitch, k.clip[0], k.clip[1], k.clip[2], k.clip[3]}, image, corners, k.uv0, k.uv1, k.tint);
    ReferenceBlit({slow.data(), tw, th, tpitch, k.clip[0], k.clip[1], k.clip[2], k.clip[3]}, image, corners, k.uv0, k.uv1, k.tint);
    Comparison r;
    // Runs over the padding columns as well, so a write past the width of 120 counts as a
    // difference.
    for (size_t i = 0; i < fast.size(); ++i) {
        r.differing += fast[i] != slow[i];
        r.changed += slow[i] != background(i);
    }
    return r;
}

class AgainstReference : public ::testing::TestWithParam<ReferenceCase> {};

TEST_P(AgainstReference, EveryPixelEqualsThePerPixelBlit) {
    const ReferenceCase& k = GetParam();
    const Comparison r = Compare(k);
    EXPECT_EQ(r.differing, 0);
    // Without this, a quad that missed the target would pass with zero differences.
    EXPECT_GT(r.changed, 20) << "the quad lands on the target";
}

// Many more quads than the table names, a little off the round numbers, so spans start and end
// at every fraction of a texel, including the ones whose end texel rounds just outside.
TEST(SoftwareRaster, QuadsOfEveryTurnAndScaleEqualThePerPixelBlit) {
    const Tint tints[3] = {Tint{}, Tint{255, 255, 255, 90}, Tint{200, 30, 255, 230}};
    int differing = 0, quads = 0;
    // 48 steps of 0.1309 radians make one full circle. Tints follow turn % 3, odd turns are
    // mirrored in y, and every fourth turn from 1 on is clipped to a window.
    for (int turn = 0; turn < 48; ++turn)
        for (float scale : {0.37f, 1.0f, 1.61f, 3.3f}) {
            const float angle = static_cast<float>(turn) * 0.1309f + 0.0007f * scale;
            const bool upright = turn % 12 == 0;  // also 90, 180 and 270 degrees exactly
            ReferenceCase k{"", upright ? static_cast<float>(turn / 12) * 1.5707964f : angle, scale, scale * (turn % 2 ? -1.f : 1.f),
                            {60.3f + static_cast<float>(turn % 5), 44.8f - static_cast<float>(turn % 3)}, {0, 0}, {1, 1},
                            tints[turn % 3], {0, 0, 1 << 30, 1 << 30}};
            if (turn % 4 == 1) k = {k.name, k.angle, k.sx, k.sy, k.centre, k.uv0, k.uv1, k.tint, {41, 17, 77, 58}};
            const Comparison r = Compare(k);
            differing += r.differing;
            quads += r.changed > 0;
            EXPECT_EQ(r.differing, 0) << "turn " << turn << " scale " << scale;
        }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(quads, 48 * 4) << "every quad lands on the target";
    // Clipped to a strip beside an upright quad, or below it: nothing is drawn.
    for (int clip : {0, 1}) {
        // The quad is 55.5 by 34.5 pixels, from about x 32 to 88 and y 28 to 62. The first strip
        // covers x 2 to 20 and the second y 80 to 90, so neither touches it.
        const ReferenceCase k{"", 0, 1.5f, 1.5f, {60, 45}, {0, 0}, {1, 1}, Tint{},
                              {clip ? 0 : 2, clip ? 80 : 0, clip ? 120 : 20, clip ? 90 : 90}};
        const Comparison r = Compare(k);
        EXPECT_EQ(r.differing, 0) << "strip " << clip;
        EXPECT_EQ(r.changed, 0) << "strip " << clip;
    }
}

const Tint kPlain{}, kFade{255, 255, 255, 90}, kColour{200, 30, 255, 230};

// Uv values beyond 0 to 1 reach outside the picture: 1.25 of 37 columns is 46.25 and must give
// column 36. The clipped cases go down to three rows and to a single column, where a span may
// start and end inside one wide step.
INSTANTIATE_TEST_SUITE_P(
    Quads, AgainstReference,
    ::testing::Values(
        ReferenceCase{"Upright", 0, 1, 1, {60, 45}, {0, 0}, {1, 1}, kPlain, {0, 0, 1 << 30, 1 << 30}},
        ReferenceCase{"UprightEnlargedTinted", 0, 2.3f, 1.7f, {55, 40}, {0, 0}, {1, 1}, kColour, {0, 0, 1 << 30, 1 << 30}},
        ReferenceCase{"UprightShrunkFaded", 0, 0.45f, 0.6f, {30, 70}, {0, 0}, {1, 1}, kFade, {0, 0, 1 << 30, 1 << 30}},
        ReferenceCase{"Turned", 0.52f, 1.4f, 1.4f, {60, 45}, {0, 0}, {1, 1}, kPlain, {0, 0, 1 << 30, 1 << 30}},
        ReferenceCase{"QuarterTurnTinted", 1.5707964f, 1.9f, 1.2f, {60, 45}, {0, 0}, {1, 1}, kColour, {0, 0, 1 << 30, 1 << 30}},
        ReferenceCase{"MirroredTurnedFaded", 3.8f, -2.1f, 1.6f, {64, 41}, {0, 0}, {1, 1}, kFade, {0, 0, 1 << 30, 1 << 30}},
        ReferenceCase{"PartOfThePicture", 0.3f, 3.0f, 3.0f, {60, 45}, {0.2f, 0.1f}, {0.7f, 0.8f}, kPlain, {0, 0, 1 << 30, 1 << 30}},
        ReferenceCase{"UvBeyondThePictureRepeatsItsEdge", 0.4f, 2.0f, 2.0f, {60, 45}, {-0.15f, -0.1f}, {1.2f, 1.1f}, kPlain, {0, 0, 1 << 30, 1 << 30}},
        ReferenceCase{"MirroredUvBeyondThePicture", 0, 1.5f, 1.5f, {60, 45}, {1.25f, 1.1f}, {-0.2f, -0.1f}, kColour, {0, 0, 1 << 30, 1 << 30}},
        ReferenceCase{"MirroredByUv", -0.9f, 2.0f, 2.0f, {60, 45}, {1, 0}, {0, 1}, kColour, {0, 0, 1 << 30, 1 << 30}},
        ReferenceCase{"OffTheTopLeftCorner", 0.7f, 3.5f, 3.5f, {5, 4}, {0, 0}, {1, 1}, kPlain, {0, 0, 1 << 30, 1 << 30}},
        ReferenceCase{"OffTheBottomRight", -0.2f, 2.5f, 2.5f, {115, 86}, {0, 0}, {1, 1}, kColour, {0, 0, 1 << 30, 1 << 30}},
        ReferenceCase{"ClippedTurned", 0.52f, 2.2f, 2.2f, {60, 45}, {0, 0}, {1, 1}, kPlain, {47, 20, 71, 61}},
        ReferenceCase{"ClippedUprightTinted", 0, 2.2f, 2.2f, {60, 45}, {0, 0}, {1, 1}, kColour, {13, 30, 50, 33}},
        ReferenceCase{"ClippedToOneColumn", 2.0f, 1.8f, 1.8f, {60, 45}, {0, 0}, {1, 1}, kFade, {61, 0, 62, 90}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
