#include "engine/render/SoftwareRaster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace engine::raster {

namespace {

template <class Next>
void Span(std::uint32_t* row, int xa, int xb, Tint tint, Next&& next) {
    if (tint.plain()) BlendSpan<true>(row, xa, xb, tint, next);
    else BlendSpan<false>(row, xa, xb, tint, next);
}

}  // namespace

void BlitAffine(const Target& out, const Image& src, const Vec2 p[4], Vec2 uv0, Vec2 uv1, Tint tint) {
    const float e1x = p[1].x - p[0].x, e1y = p[1].y - p[0].y, e2x = p[3].x - p[0].x, e2y = p[3].y - p[0].y;
    const float det = e1x * e2y - e1y * e2x;
    if (std::fabs(det) < 1e-6f || src.w <= 0 || src.h <= 0) return;
    // (s, t) in [0,1]^2 across the quad; texel = uv mapped into the source.
    const float is_x = e2y / det, is_y = -e2x / det, it_x = -e1y / det, it_y = e1x / det;
    const float tw = static_cast<float>(src.w), th = static_cast<float>(src.h);
    const float au = uv0.x * tw, bu = (uv1.x - uv0.x) * tw;
    const float av = (1 - uv0.y) * th, bv = -(uv1.y - uv0.y) * th;
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, p[i].x);
        maxX = std::max(maxX, p[i].x);
        minY = std::min(minY, p[i].y);
        maxY = std::max(maxY, p[i].y);
    }
    const int y0 = std::max({0, out.clipY0, static_cast<int>(std::floor(minY))});
    const int y1 = std::min({out.h - 1, out.clipY1 - 1, static_cast<int>(std::ceil(maxY))});
    const int cx0 = std::max(0, out.clipX0), cx1 = std::min(out.w, out.clipX1) - 1;
    const int xlo = std::max(0, static_cast<int>(std::floor(minX))), xhi = std::min(out.w - 1, static_cast<int>(std::ceil(maxX)));
    if (y0 > y1 || xlo > xhi) return;
    const std::uint32_t* texels = src.pixels;
    const int texPitch = src.pitch;
    for (int y = y0; y <= y1; ++y) {
        const float qy = static_cast<float>(y) + 0.5f - p[0].y;
        // s(x) = s0 + is_x * x and t(x) likewise: clip the row to where both lie in [0, 1].
        const float s0 = is_y * qy + is_x * (0.5f - p[0].x), t0 = it_y * qy + it_x * (0.5f - p[0].x);
        float lo = static_cast<float>(xlo), hi = static_cast<float>(xhi) + 1;
        auto clip = [&](float v0, float dv) {
            if (dv == 0) {
                if (v0 < 0 || v0 > 1) hi = lo - 1;
                return;
            }
            float a = (0 - v0) / dv, b = (1 - v0) / dv;
            if (a > b) std::swap(a, b);
            lo = std::max(lo, a);
            hi = std::min(hi, b);
        };
        clip(s0, is_x);
        clip(t0, it_x);
        const int spanA = std::max(xlo, static_cast<int>(std::ceil(lo - 0.5f)));
        const int xb = std::min({xhi, cx1, static_cast<int>(std::floor(hi - 0.5f))});
        const int xa = std::max(spanA, cx0);
        if (xa > xb) continue;
        const float s = s0 + is_x * static_cast<float>(spanA), t = t0 + it_x * static_cast<float>(spanA);
        // Texel coordinates in 16.16 fixed point, stepped per pixel from the span's own start
        // (a clipped span skips ahead by whole steps, so it samples what the whole span would).
        const auto dfx = static_cast<std::int32_t>(bu * is_x * 65536.f), dfy = static_cast<std::int32_t>(bv * it_x * 65536.f);
        auto fx = static_cast<std::int32_t>(static_cast<std::int32_t>((au + bu * s) * 65536.f) +
                                            static_cast<std::int64_t>(dfx) * (xa - spanA));
        auto fy = static_cast<std::int32_t>(static_cast<std::int32_t>((av + bv * t) * 65536.f) +
                                            static_cast<std::int64_t>(dfy) * (xa - spanA));
        std::uint32_t* row = out.pixels + static_cast<std::ptrdiff_t>(y) * out.pitch;
        // Texel coordinates move linearly: if both ends of the span are inside the picture,
        // every pixel between is too and the loop needs no clamping.
        const std::int64_t n = xb - xa;
        const std::int64_t fxEnd = fx + static_cast<std::int64_t>(dfx) * n, fyEnd = fy + static_cast<std::int64_t>(dfy) * n;
        const bool inside = fx >= 0 && fy >= 0 && fxEnd >= 0 && fyEnd >= 0 && (fx >> 16) < src.w && (fxEnd >> 16) < src.w &&
                            (fy >> 16) < src.h && (fyEnd >> 16) < src.h;
        if (inside) {
            Span(row, xa, xb, tint, [&] {
                const std::uint32_t texel = texels[(fy >> 16) * texPitch + (fx >> 16)];
                fx += dfx;
                fy += dfy;
                return texel;
            });
        } else if (dfy == 0) {  // upright: one texel row
            const std::uint32_t* texRow = texels + std::clamp(fy >> 16, 0, src.h - 1) * texPitch;
            Span(row, xa, xb, tint, [&] {
                const std::uint32_t texel = texRow[std::clamp(fx >> 16, 0, src.w - 1)];
                fx += dfx;
                return texel;
            });
        } else {
            Span(row, xa, xb, tint, [&] {
                const std::uint32_t texel = texels[std::clamp(fy >> 16, 0, src.h - 1) * texPitch + std::clamp(fx >> 16, 0, src.w - 1)];
                fx += dfx;
                fy += dfy;
                return texel;
            });
        }
    }
}

void BlitUpright(const Target& out, const Image& src, bool opaque, int dx, int dy, Tint tint) {
    const int x0 = std::max({0, out.clipX0, dx}), x1 = std::min({out.w, out.clipX1, dx + src.w});
    const int y0 = std::max({0, out.clipY0, dy}), y1 = std::min({out.h, out.clipY1, dy + src.h});
    if (x0 >= x1 || y0 >= y1) return;
    const bool copy = opaque && tint.plain();
    for (int y = y0; y < y1; ++y) {
        const std::uint32_t* in = src.pixels + static_cast<std::ptrdiff_t>(y - dy) * src.pitch - dx;
        std::uint32_t* row = out.pixels + static_cast<std::ptrdiff_t>(y) * out.pitch;
        if (copy) {
            std::memcpy(row + x0, in + x0, static_cast<size_t>(x1 - x0) * 4);
            continue;
        }
        const std::uint32_t* texel = in + x0;
        Span(row, x0, x1 - 1, tint, [&] { return *texel++; });
    }
}

bool AllOpaque(const Image& src) {
    for (int y = 0; y < src.h; ++y) {
        const std::uint32_t* row = src.pixels + static_cast<std::ptrdiff_t>(y) * src.pitch;
        for (int x = 0; x < src.w; ++x)
            if ((row[x] >> 24) != 255) return false;
    }
    return true;
}

void Mirror(std::uint8_t* px, int w, int h, int pitch, int bpp, bool horizontal, bool vertical) {
    if (horizontal)
        for (int y = 0; y < h; ++y) {
            std::uint8_t* row = px + static_cast<std::ptrdiff_t>(y) * pitch;
            for (int a = 0, b = w - 1; a < b; ++a, --b) std::swap_ranges(row + a * bpp, row + (a + 1) * bpp, row + b * bpp);
        }
    if (vertical)
        for (int a = 0, b = h - 1; a < b; ++a, --b) {
            std::uint8_t* ra = px + static_cast<std::ptrdiff_t>(a) * pitch;
            std::uint8_t* rb = px + static_cast<std::ptrdiff_t>(b) * pitch;
            std::swap_ranges(ra, ra + pitch, rb);
        }
}

}  // namespace engine::raster
