#include "engine/render/SoftwareRaster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::raster {

namespace {

#if defined(__SSE2__)
// Four pixels at a time, as 16-bit lanes in two registers: per lane the same products and the
// same Div255 as the scalar Over, so both give the same bytes.
struct Wide {
    __m128i tint;  // one pixel pair's lanes: b g r a b g r a

    explicit Wide(Tint t) {
        const auto r = static_cast<short>(t.r), g = static_cast<short>(t.g), b = static_cast<short>(t.b), a = static_cast<short>(t.a);
        tint = _mm_set_epi16(a, r, g, b, a, r, g, b);
    }
    static __m128i Div255(__m128i x) {
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
    }
    template <bool Plain>
    __m128i Pair(__m128i d, __m128i s) const {
        if constexpr (!Plain) s = Div255(_mm_mullo_epi16(s, tint));
        const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xff), 0xff);
        const __m128i na = _mm_sub_epi16(_mm_set1_epi16(255), a);
        return Div255(_mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, na)));
    }
    template <bool Plain>
    __m128i Four(__m128i d, __m128i s) const {
        const __m128i zero = _mm_setzero_si128();
        const __m128i lo = Pair<Plain>(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(s, zero));
        const __m128i hi = Pair<Plain>(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(s, zero));
        return _mm_or_si128(_mm_packus_epi16(lo, hi), _mm_set1_epi32(static_cast<int>(0xff000000u)));
    }
    static bool Transparent(__m128i s) {
        const __m128i alpha = _mm_and_si128(s, _mm_set1_epi32(static_cast<int>(0xff000000u)));
        return _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_setzero_si128())) == 0xffff;
    }
    template <bool Plain>
    void Store(std::uint32_t* at, __m128i s) const {
        if (Transparent(s)) return;  // whole groups of four: the clear parts of a picture
        auto* p = reinterpret_cast<__m128i*>(at);
        _mm_storeu_si128(p, Four<Plain>(_mm_loadu_si128(p), s));
    }
};
#endif

// n texels over row[0, n): `fetch` yields them in order, one call per pixel.
template <bool Plain, class Fetch>
void Run(std::uint32_t* row, int n, Tint tint, Fetch&& fetch) {
    int i = 0;
#if defined(__SSE2__)
    const Wide wide(tint);
    for (; i + 4 <= n; i += 4) {
        const std::uint32_t t0 = fetch(), t1 = fetch(), t2 = fetch(), t3 = fetch();
        wide.Store<Plain>(row + i, _mm_set_epi32(static_cast<int>(t3), static_cast<int>(t2), static_cast<int>(t1), static_cast<int>(t0)));
    }
#endif
    for (; i < n; ++i) row[i] = Over<Plain>(row[i], fetch(), tint);
}

// The same from texels side by side in memory.
template <bool Plain>
void RunFrom(std::uint32_t* row, const std::uint32_t* in, int n, Tint tint) {
    int i = 0;
#if defined(__SSE2__)
    const Wide wide(tint);
    for (; i + 4 <= n; i += 4) wide.Store<Plain>(row + i, _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i)));
#endif
    for (; i < n; ++i) row[i] = Over<Plain>(row[i], in[i], tint);
}

template <bool Plain>
void AffineRows(const Target& out, const Image& src, const Vec2 p[4], Vec2 uv0, Vec2 uv1, Tint tint) {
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
    // The texel steps along a row are the same for every row.
    const auto dfx = static_cast<std::int32_t>(bu * is_x * 65536.f), dfy = static_cast<std::int32_t>(bv * it_x * 65536.f);
    // An upright or mirrored quad (dots, unturned pictures): s follows x alone and t follows y
    // alone, so every row has the same span and the same first texel column.
    const bool upright = is_y == 0 && it_x == 0;
    bool spanKnown = false;
    int spanA = 0, xa = 0, xb = -1;
    std::int32_t fx = 0;
    for (int y = y0; y <= y1; ++y) {
        const float qy = static_cast<float>(y) + 0.5f - p[0].y;
        // s(x) = s0 + is_x * x and t(x) likewise: clip the row to where both lie in [0, 1].
        const float t0 = it_y * qy + it_x * (0.5f - p[0].x);
        if (!upright || !spanKnown) {
            const float s0 = is_y * qy + is_x * (0.5f - p[0].x);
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
            if (!upright) clip(t0, it_x);
            spanA = std::max(xlo, static_cast<int>(std::ceil(lo - 0.5f)));
            xb = std::min({xhi, cx1, static_cast<int>(std::floor(hi - 0.5f))});
            xa = std::max(spanA, cx0);
            const float s = s0 + is_x * static_cast<float>(spanA);
            // Texel coordinates in 16.16 fixed point, stepped per pixel from the span's own
            // start (a clipped span skips ahead by whole steps, so it samples what the whole
            // span would).
            fx = static_cast<std::int32_t>(static_cast<std::int32_t>((au + bu * s) * 65536.f) +
                                           static_cast<std::int64_t>(dfx) * (xa - spanA));
            spanKnown = true;
        }
        if (upright && (t0 < 0 || t0 > 1)) continue;
        if (xa > xb) {
            if (upright) break;  // the same on every row
            continue;
        }
        const float t = t0 + it_x * static_cast<float>(spanA);
        const auto fy = static_cast<std::int32_t>(static_cast<std::int32_t>((av + bv * t) * 65536.f) +
                                                  static_cast<std::int64_t>(dfy) * (xa - spanA));
        std::uint32_t* row = out.pixels + static_cast<std::ptrdiff_t>(y) * out.pitch + xa;
        const int n = xb - xa + 1;
        // The steps whose texel lies inside the picture form one run (coordinates move
        // linearly); only the few before and after it, at the picture's edge, are clamped.
        auto outside = [&](int i) {
            const std::int64_t u = fx + static_cast<std::int64_t>(dfx) * i, v = fy + static_cast<std::int64_t>(dfy) * i;
            return u < 0 || v < 0 || (u >> 16) >= src.w || (v >> 16) >= src.h;
        };
        int a = 0, b = n - 1;
        while (a < n && outside(a)) ++a;
        while (b >= a && outside(b)) --b;
        auto clamped = [&](int i) {
            const std::int64_t u = fx + static_cast<std::int64_t>(dfx) * i, v = fy + static_cast<std::int64_t>(dfy) * i;
            const auto tx = static_cast<int>(std::clamp<std::int64_t>(u >> 16, 0, src.w - 1));
            const auto ty = static_cast<int>(std::clamp<std::int64_t>(v >> 16, 0, src.h - 1));
            row[i] = Over<Plain>(row[i], texels[static_cast<std::ptrdiff_t>(ty) * texPitch + tx], tint);
        };
        for (int i = 0; i < a; ++i) clamped(i);
        if (a <= b) {
            std::int32_t u = static_cast<std::int32_t>(fx + static_cast<std::int64_t>(dfx) * a);
            std::int32_t v = static_cast<std::int32_t>(fy + static_cast<std::int64_t>(dfy) * a);
            if (dfy == 0) {  // upright: one texel row
                const std::uint32_t* texRow = texels + static_cast<std::ptrdiff_t>(v >> 16) * texPitch;
                Run<Plain>(row + a, b - a + 1, tint, [&] {
                    const std::uint32_t texel = texRow[u >> 16];
                    u += dfx;
                    return texel;
                });
            } else {
                Run<Plain>(row + a, b - a + 1, tint, [&] {
                    const std::uint32_t texel = texels[static_cast<std::ptrdiff_t>(v >> 16) * texPitch + (u >> 16)];
                    u += dfx;
                    v += dfy;
                    return texel;
                });
            }
        }
        for (int i = std::max(b + 1, a); i < n; ++i) clamped(i);
    }
}

}  // namespace

void BlitAffine(const Target& out, const Image& src, const Vec2 p[4], Vec2 uv0, Vec2 uv1, Tint tint) {
    if (tint.plain()) AffineRows<true>(out, src, p, uv0, uv1, tint);
    else AffineRows<false>(out, src, p, uv0, uv1, tint);
}

void BlitUpright(const Target& out, const Image& src, bool opaque, int dx, int dy, Tint tint) {
    const int x0 = std::max({0, out.clipX0, dx}), x1 = std::min({out.w, out.clipX1, dx + src.w});
    const int y0 = std::max({0, out.clipY0, dy}), y1 = std::min({out.h, out.clipY1, dy + src.h});
    if (x0 >= x1 || y0 >= y1) return;
    const bool plain = tint.plain(), copy = opaque && plain;
    for (int y = y0; y < y1; ++y) {
        const std::uint32_t* in = src.pixels + static_cast<std::ptrdiff_t>(y - dy) * src.pitch - dx;
        std::uint32_t* row = out.pixels + static_cast<std::ptrdiff_t>(y) * out.pitch;
        if (copy) std::memcpy(row + x0, in + x0, static_cast<size_t>(x1 - x0) * 4);
        else if (plain) RunFrom<true>(row + x0, in + x0, x1 - x0, tint);
        else RunFrom<false>(row + x0, in + x0, x1 - x0, tint);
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
