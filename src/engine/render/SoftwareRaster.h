#pragma once
// The in-memory rasteriser: pure functions over pixel spans, no renderer and no state. Pixels
// are 32-bit ARGB (alpha in the high byte, straight alpha), targets opaque, pitches counted in
// pixels, coordinates in target pixels with y down. Sampling is nearest texel.
#include <cstdint>

#include "engine/core/Math.h"

namespace engine::raster {

struct Image {
    const std::uint32_t* pixels = nullptr;
    int w = 0, h = 0, pitch = 0;
};

struct Target {
    std::uint32_t* pixels = nullptr;
    int w = 0, h = 0, pitch = 0;
    /// Only pixels in [clipX0, clipX1) x [clipY0, clipY1) are written; each one gets the value
    /// it would get unclipped, so a frame redrawn by parts equals the frame drawn whole.
    int clipX0 = 0, clipY0 = 0, clipX1 = 1 << 30, clipY1 = 1 << 30;
};

/// A colour multiplied into every texel, as bytes.
struct Tint {
    std::uint32_t r = 255, g = 255, b = 255, a = 255;
    bool plain() const { return r == 255 && g == 255 && b == 255 && a == 255; }
};

inline std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>((v < 0 ? 0 : v > 1 ? 1 : v) * 255.f + 0.5f); }
inline Tint TintOf(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

inline std::uint32_t Div255(std::uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }

/// Straight alpha `a` of `s` over the opaque `d`.
inline std::uint32_t Blend(std::uint32_t d, std::uint32_t s, std::uint32_t a) {
    const std::uint32_t na = 255 - a;
    const std::uint32_t r = Div255(((s >> 16) & 255) * a + ((d >> 16) & 255) * na);
    const std::uint32_t g = Div255(((s >> 8) & 255) * a + ((d >> 8) & 255) * na);
    const std::uint32_t b = Div255((s & 255) * a + (d & 255) * na);
    return 0xff000000u | (r << 16) | (g << 8) | b;
}

/// One texel over the opaque `d`, tinted unless Plain; what every blitter does per pixel (the
/// wide paths compute the same values several at a time). A transparent texel gives `d`.
template <bool Plain>
inline std::uint32_t Over(std::uint32_t d, std::uint32_t texel, Tint tint) {
    if constexpr (Plain) {
        return Blend(d, texel, texel >> 24);
    } else {
        const std::uint32_t r = Div255(((texel >> 16) & 255) * tint.r);
        const std::uint32_t g = Div255(((texel >> 8) & 255) * tint.g);
        const std::uint32_t b = Div255((texel & 255) * tint.b);
        return Blend(d, (r << 16) | (g << 8) | b, Div255((texel >> 24) * tint.a));
    }
}

/// Maps the image's uv rectangle [uv0, uv1] (v up) onto the quad `corners` (target pixels:
/// corner 0 takes uv0, 1 (uv1.x, uv0.y), 3 (uv0.x, uv1.y)); any rotation or mirroring.
void BlitAffine(const Target& out, const Image& src, const Vec2 corners[4], Vec2 uv0, Vec2 uv1, Tint tint);

/// The whole image at whole pixel (dx, dy), clipped to the target; `opaque` (every texel
/// opaque) with a plain tint copies rows.
void BlitUpright(const Target& out, const Image& src, bool opaque, int dx, int dy, Tint tint);

/// Every texel fully opaque.
bool AllOpaque(const Image& src);

/// Mirrors pixels in place (any pixel size, pitch in bytes).
void Mirror(std::uint8_t* pixels, int w, int h, int pitchBytes, int bytesPerPixel, bool horizontal, bool vertical);

}  // namespace engine::raster
