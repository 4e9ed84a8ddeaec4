#include "engine/render/RenderBackend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {

std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

bool EndsWith(const std::string& s, const char* suffix) {
    const size_t n = std::char_traits<char>::length(suffix);
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

std::string FindFont(bool bold) {
    namespace fs = std::filesystem;
    const char* name = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    if (const char* env = std::getenv("ROOST_FONT_DIR"); env && *env) {
        const fs::path p = fs::path(env) / name;
        if (fs::is_regular_file(p)) return p.string();
    }
    for (const char* dir : {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu", "/usr/local/share/fonts"}) {
        const fs::path p = fs::path(dir) / name;
        std::error_code ec;
        if (fs::is_regular_file(p, ec)) return p.string();
    }
    // Another layout of the font folders: look for the file anywhere under them.
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator("/usr/share/fonts", ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->path().filename() == name) return it->path().string();
    return {};
}

}  // namespace

// Size steps per octave for pictures rasterised at their drawn size: a texture is at most 9%
// larger than it is drawn, so nearest sampling stays clean.
constexpr int kSteps = 8;

struct RenderBackend::Impl {
    struct TextureEntry {
        SDL_Texture* texture = nullptr;
        SDL_Surface* pixels = nullptr;  // off-screen only: the texels our own blitter reads
        bool opaque = false;            // every texel opaque: copied without blending
        int w = 0, h = 0;
        std::string file;
        std::uint64_t pixelsVersion = 0;
        std::int64_t lastUsed = 0;
    };
    struct TextEntry {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        std::int64_t lastUsed = 0;
    };
    using TextKey = std::tuple<std::string, int, bool, int, int>;

    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;  // the off-screen target
    SDL_Renderer* renderer = nullptr;
    // Keyed by sprite, size step and mirroring: the software renderer mirrors slowly, so mirrored
    // sprites get textures of their own.
    std::map<std::tuple<const Sprite*, int, int>, TextureEntry> textures;
    std::unordered_map<std::string, std::string> sources;  // SVG documents by file
    std::map<TextKey, TextEntry> texts;
    std::map<std::pair<int, bool>, TTF_Font*> fonts;
    std::map<std::string, bool> failed;  // files that would not load: logged once
    SDL_Texture* dot = nullptr;
    SDL_Surface* dotPixels = nullptr;  // off-screen: what our blitter reads
    std::int64_t frame = 0;
    int lastCount = 0;
    int outW = 0, outH = 0;

    ~Impl() {
        DropTextures();
        for (auto& [k, f] : fonts) TTF_CloseFont(f);
        if (dot) SDL_DestroyTexture(dot);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }

    static void Free(TextureEntry& e) {
        if (e.texture) SDL_DestroyTexture(e.texture);
        if (e.pixels) SDL_FreeSurface(e.pixels);
        e.texture = nullptr;
        e.pixels = nullptr;
    }

    void DropTextures() {
        for (auto& [k, e] : textures) Free(e);
        for (auto& [k, e] : texts) SDL_DestroyTexture(e.texture);
        textures.clear();
        texts.clear();
        if (dot) SDL_DestroyTexture(dot);
        dot = nullptr;
        if (dotPixels) SDL_FreeSurface(dotPixels);
        dotPixels = nullptr;
        if (cached) SDL_FreeSurface(cached);
        cached = nullptr;
        cachedKeys.clear();
        lastKeys.clear();
    }

    void UpdateSize() {
        if (surface) {
            outW = surface->w;
            outH = surface->h;
        } else {
            SDL_GetRendererOutputSize(renderer, &outW, &outH);
        }
    }

    SDL_Texture* MakeTexture(SDL_Surface* s) {
        SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
        if (t) {
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        }
        return t;
    }

    const std::string& Source(const std::string& file) {
        auto it = sources.find(file);
        if (it != sources.end()) return it->second;
        std::ifstream in(file, std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        return sources[file] = ss.str();
    }

    // The sprite's texture at the size it is drawn (SVG: in steps of 1/kSteps octave).
    static void Mirror(SDL_Surface* img, int flip) {
        if (!flip || SDL_LockSurface(img) != 0) return;
        const int bpp = img->format->BytesPerPixel;
        auto* px = static_cast<std::uint8_t*>(img->pixels);
        if (flip & SDL_FLIP_HORIZONTAL)
            for (int y = 0; y < img->h; ++y) {
                std::uint8_t* row = px + y * img->pitch;
                for (int a = 0, b = img->w - 1; a < b; ++a, --b) std::swap_ranges(row + a * bpp, row + (a + 1) * bpp, row + b * bpp);
            }
        if (flip & SDL_FLIP_VERTICAL) {
            for (int a = 0, b = img->h - 1; a < b; ++a, --b) {
                std::uint8_t* ra = px + a * img->pitch;
                std::uint8_t* rb = px + b * img->pitch;
                std::swap_ranges(ra, ra + img->pitch, rb);
            }
        }
        SDL_UnlockSurface(img);
    }

    // exact: rasterise at the drawn pixel size itself, so an upright draw is a plain copy.
    TextureEntry* TextureFor(const Sprite& s, float pxW, float pxH, int flip = 0, bool exact = false) {
        const bool svg = EndsWith(s.file, ".svg");
        int bucket = 0;
        int exactW = 0, exactH = 0;
        // Nothing needs more pixels than the screen has: a picture drawn larger (a full-screen
        // veil with margins) is rasterised at screen size and stretched.
        const float capW = 1.1f * static_cast<float>(std::max(1, outW)), capH = 1.1f * static_cast<float>(std::max(1, outH));
        if (exact && (pxW > capW || pxH > capH)) exact = false;
        if (svg && exact) {
            exactW = std::clamp(static_cast<int>(std::lround(pxW)), 1, 4096);
            exactH = std::clamp(static_cast<int>(std::lround(pxH)), 1, 4096);
            bucket = 1000000000 + exactW * 8192 + exactH;
        } else if (svg) {
            const float k = std::max({pxW / std::max(1.f, s.width), pxH / std::max(1.f, s.height), 1e-3f});
            bucket = std::clamp(static_cast<int>(std::ceil(std::log2(k) * kSteps - 1e-3f)), -10 * kSteps, 4 * kSteps);
            const float kMax = std::min(4096.f / std::max(s.width, s.height), std::max(capW / s.width, capH / s.height));
            bucket = std::min(bucket, static_cast<int>(std::floor(std::log2(kMax) * kSteps)));
        }
        const auto key = std::make_tuple(&s, bucket, flip);
        if (auto it = textures.find(key);
            it != textures.end() && it->second.file == s.file && it->second.pixelsVersion == s.pixelsVersion) {
            it->second.lastUsed = frame;
            return &it->second;
        }
        if (!s.pixels && failed.contains(s.file)) return nullptr;
        SDL_Surface* img = nullptr;
        if (s.pixels) {
            // A picture in memory (a download, a video frame): a copy, since mirroring writes to it.
            const PixelImage& p = *s.pixels;
            if (p.width <= 0 || p.height <= 0 || p.pixels.size() != static_cast<size_t>(p.width) * static_cast<size_t>(p.height))
                return nullptr;
            img = SDL_CreateRGBSurfaceWithFormat(0, p.width, p.height, 32, SDL_PIXELFORMAT_RGBA32);
            if (img)
                SDL_ConvertPixels(p.width, p.height, SDL_PIXELFORMAT_RGBA32, p.pixels.data(), p.width * 4,
                                  SDL_PIXELFORMAT_RGBA32, img->pixels, img->pitch);
            if (!img) return nullptr;
        } else if (svg) {
            float k = std::exp2(static_cast<float>(bucket) / static_cast<float>(kSteps));
            k = std::min(k, 4096.f / std::max(s.width, s.height));
            const int w = exactW > 0 ? exactW : std::max(1, static_cast<int>(std::lround(s.width * k)));
            const int h = exactH > 0 ? exactH : std::max(1, static_cast<int>(std::lround(s.height * k)));
            const std::string& doc = Source(s.file);
            if (SDL_RWops* rw = SDL_RWFromConstMem(doc.data(), static_cast<int>(doc.size()))) {
                img = IMG_LoadSizedSVG_RW(rw, w, h);
                SDL_RWclose(rw);
            }
        } else {
            img = IMG_Load(s.file.c_str());
        }
        if (!img) {
            Log::Error("Image could not be read: " + s.file + " (" + IMG_GetError() + ")");
            failed[s.file] = true;
            return nullptr;
        }
        Mirror(img, flip);
        TextureEntry e;
        // In memory our own blitters draw from the pixels; the renderer's copy would be unused.
        if (!surface) e.texture = MakeTexture(img);
        e.w = img->w;
        e.h = img->h;
        e.file = s.file;
        e.pixelsVersion = s.pixelsVersion;
        e.lastUsed = frame;
        if (surface) {
            e.pixels = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_ARGB8888, 0);
            if (e.pixels) {
                e.opaque = true;
                for (int y = 0; y < e.pixels->h && e.opaque; ++y) {
                    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(e.pixels->pixels) + y * e.pixels->pitch);
                    for (int x = 0; x < e.pixels->w; ++x)
                        if ((row[x] >> 24) != 255) {
                            e.opaque = false;
                            break;
                        }
                }
            }
        }
        SDL_FreeSurface(img);
        if (!e.texture && !e.pixels) return nullptr;
        auto& slot = textures[key];
        Free(slot);
        slot = e;
        return &slot;
    }

    // A sprite drawn at one pixel size for a few frames running (a background, a perch) earns a
    // texture of exactly that size; sizes that keep changing (a tween) use the size steps.
    struct SizeHistory {
        int w = 0, h = 0, frames = 0;
        std::int64_t last = -1;
    };
    std::unordered_map<const Sprite*, SizeHistory> sizes;

    bool StableSize(const Sprite* s, float pxW, float pxH) {
        const int w = static_cast<int>(std::lround(pxW)), h = static_cast<int>(std::lround(pxH));
        SizeHistory& hst = sizes[s];
        if (hst.w == w && hst.h == h) {
            if (hst.last != frame) {
                ++hst.frames;
                hst.last = frame;
            }
        } else if (hst.last == frame) {
            hst.frames = -1000;  // drawn at two sizes in one frame: not a candidate this frame
        } else {
            hst = {w, h, 1, frame};
        }
        return hst.frames >= 3;
    }

    bool DrawExact(const DrawCommand& c, float pxW, float pxH) {
        SDL_FPoint p[4];
        for (int i = 0; i < 4; ++i) p[i] = ToSdl(c.corners[i]);
        const bool flipH = (p[1].x < p[0].x) != (c.uv0.x > c.uv1.x);
        const bool flipV = (p[3].y > p[0].y) != (c.uv0.y > c.uv1.y);
        const int flip = (flipH ? SDL_FLIP_HORIZONTAL : 0) | (flipV ? SDL_FLIP_VERTICAL : 0);
        TextureEntry* e = TextureFor(*c.sprite, pxW, pxH, flip, true);
        // Too large for an exact raster (capped at the screen's size): the stretching path draws it.
        if (!e || e->w != static_cast<int>(std::lround(pxW)) || e->h != static_cast<int>(std::lround(pxH))) return false;
        const SDL_Rect dst{static_cast<int>(std::lround(std::min(p[0].x, p[1].x))),
                           static_cast<int>(std::lround(std::min(p[0].y, p[3].y))), e->w, e->h};
        if (e->pixels) {
            SDL_RenderFlush(renderer);
            BlitUpright(c, *e, dst.x, dst.y);
            return true;
        }
        SDL_SetTextureColorMod(e->texture, ToByte(c.color.r), ToByte(c.color.g), ToByte(c.color.b));
        SDL_SetTextureAlphaMod(e->texture, ToByte(c.color.a));
        const bool copy = e->opaque && c.color.a >= 1;
        SDL_SetTextureBlendMode(e->texture, copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_RenderCopy(renderer, e->texture, nullptr, &dst);
        return true;
    }

    SDL_Texture* Dot() {
        if (dot) return dot;
        const int n = 64;
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, SDL_PIXELFORMAT_RGBA32);
        if (!s) return nullptr;
        auto* px = static_cast<std::uint8_t*>(s->pixels);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const float dx = (static_cast<float>(x) + 0.5f) / n * 2 - 1, dy = (static_cast<float>(y) + 0.5f) / n * 2 - 1;
                const float d = std::sqrt(dx * dx + dy * dy);
                const float a = std::clamp((1 - d) * 3.f, 0.f, 1.f);
                std::uint8_t* p = px + y * s->pitch + x * 4;
                p[0] = p[1] = p[2] = 255;
                p[3] = ToByte(a);
            }
        dot = MakeTexture(s);
        if (surface && !dotPixels) dotPixels = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(s);
        return dot;
    }

    TTF_Font* Font(int px, bool bold) {
        const auto key = std::make_pair(px, bold);
        if (auto it = fonts.find(key); it != fonts.end()) return it->second;
        TTF_Font* f = nullptr;
        const std::string path = RenderBackend::FontPath(bold);
        if (!path.empty()) f = TTF_OpenFont(path.c_str(), px);
        if (!f && bold && !RenderBackend::FontPath(false).empty()) {
            f = TTF_OpenFont(RenderBackend::FontPath(false).c_str(), px);
            if (f) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
        }
        fonts[key] = f;
        return f;
    }

    static bool Aligned(const DrawCommand& c) {
        const Vec2* p = c.corners;
        const float eps = 0.01f;
        return std::fabs(p[0].y - p[1].y) < eps && std::fabs(p[3].y - p[2].y) < eps && std::fabs(p[0].x - p[3].x) < eps &&
               std::fabs(p[1].x - p[2].x) < eps;
    }

    SDL_FPoint ToSdl(Vec2 p) const { return {p.x, static_cast<float>(outH) - p.y}; }

    // A mirrored aligned quad asks for a mirrored texture through `mirrored` (null: use Ex).
    void DrawQuad(const DrawCommand& c, SDL_Texture* tex, int tw, int th, const Sprite* mirrorable = nullptr,
                  float pxW = 0, float pxH = 0) {
        SDL_FPoint p[4];
        for (int i = 0; i < 4; ++i) p[i] = ToSdl(c.corners[i]);
        const SDL_Color col{ToByte(c.color.r), ToByte(c.color.g), ToByte(c.color.b), ToByte(c.color.a)};
        const float eps = 0.01f;
        const bool aligned = std::fabs(p[0].y - p[1].y) < eps && std::fabs(p[3].y - p[2].y) < eps &&
                             std::fabs(p[0].x - p[3].x) < eps && std::fabs(p[1].x - p[2].x) < eps;
        if (aligned) {
            const SDL_FRect dst{std::min(p[0].x, p[1].x), std::min(p[0].y, p[3].y), std::fabs(p[1].x - p[0].x),
                                std::fabs(p[3].y - p[0].y)};
            if (dst.w <= 0 || dst.h <= 0) return;
            if (!tex) {
                SDL_SetRenderDrawColor(renderer, col.r, col.g, col.b, col.a);
                SDL_RenderFillRectF(renderer, &dst);
                return;
            }
            const bool flipH = (p[1].x < p[0].x) != (c.uv0.x > c.uv1.x);
            const bool flipV = (p[3].y > p[0].y) != (c.uv0.y > c.uv1.y);
            const float u0 = std::min(c.uv0.x, c.uv1.x), u1 = std::max(c.uv0.x, c.uv1.x);
            const float v0 = std::min(c.uv0.y, c.uv1.y), v1 = std::max(c.uv0.y, c.uv1.y);
            const SDL_Rect src{static_cast<int>(std::lround(u0 * static_cast<float>(tw))),
                               static_cast<int>(std::lround((1 - v1) * static_cast<float>(th))),
                               std::max(1, static_cast<int>(std::lround((u1 - u0) * static_cast<float>(tw)))),
                               std::max(1, static_cast<int>(std::lround((v1 - v0) * static_cast<float>(th))))};
            SDL_SetTextureColorMod(tex, col.r, col.g, col.b);
            SDL_SetTextureAlphaMod(tex, col.a);
            const int flip = (flipH ? SDL_FLIP_HORIZONTAL : 0) | (flipV ? SDL_FLIP_VERTICAL : 0);
            if (flip != 0 && mirrorable) {
                if (TextureEntry* m = TextureFor(*mirrorable, pxW, pxH, flip)) {
                    SDL_Rect msrc = src;
                    if (flipH) msrc.x = m->w - (src.x + src.w);
                    if (flipV) msrc.y = m->h - (src.y + src.h);
                    SDL_SetTextureColorMod(m->texture, col.r, col.g, col.b);
                    SDL_SetTextureAlphaMod(m->texture, col.a);
                    SDL_RenderCopyF(renderer, m->texture, &msrc, &dst);
                    return;
                }
            }
            if (flip == 0) SDL_RenderCopyF(renderer, tex, &src, &dst);
            else SDL_RenderCopyExF(renderer, tex, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
            return;
        }
        const Vec2 uv[4] = {{c.uv0.x, c.uv0.y}, {c.uv1.x, c.uv0.y}, {c.uv1.x, c.uv1.y}, {c.uv0.x, c.uv1.y}};
        SDL_Vertex v[4];
        for (int i = 0; i < 4; ++i) v[i] = {p[i], col, {uv[i].x, 1 - uv[i].y}};
        static const int idx[6] = {0, 1, 2, 0, 2, 3};
        if (tex) {
            SDL_SetTextureColorMod(tex, 255, 255, 255);
            SDL_SetTextureAlphaMod(tex, 255);
        }
        SDL_RenderGeometry(renderer, tex, v, 4, idx, 6);
    }

    // The software renderer rasterises rotated quads slowly; off-screen we draw them ourselves:
    // nearest texel, straight alpha, into the ARGB target, one span per row.
    void BlitAffine(const DrawCommand& c, const SDL_Surface& src) {
        SDL_FPoint p[4];
        for (int i = 0; i < 4; ++i) p[i] = ToSdl(c.corners[i]);
        const float e1x = p[1].x - p[0].x, e1y = p[1].y - p[0].y, e2x = p[3].x - p[0].x, e2y = p[3].y - p[0].y;
        const float det = e1x * e2y - e1y * e2x;
        if (std::fabs(det) < 1e-6f) return;
        // (s, t) in [0,1]^2 across the quad; texel = uv mapped into the source.
        const float is_x = e2y / det, is_y = -e2x / det, it_x = -e1y / det, it_y = e1x / det;
        const float tw = static_cast<float>(src.w), th = static_cast<float>(src.h);
        const float au = c.uv0.x * tw, bu = (c.uv1.x - c.uv0.x) * tw;
        const float av = (1 - c.uv0.y) * th, bv = -(c.uv1.y - c.uv0.y) * th;
        float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
        for (const auto& q : p) {
            minX = std::min(minX, q.x);
            maxX = std::max(maxX, q.x);
            minY = std::min(minY, q.y);
            maxY = std::max(maxY, q.y);
        }
        const int y0 = std::max(0, static_cast<int>(std::floor(minY))), y1 = std::min(surface->h - 1, static_cast<int>(std::ceil(maxY)));
        const int xlo = std::max(0, static_cast<int>(std::floor(minX))), xhi = std::min(surface->w - 1, static_cast<int>(std::ceil(maxX)));
        if (y0 > y1 || xlo > xhi) return;
        const std::uint32_t cr = ToByte(c.color.r), cg = ToByte(c.color.g), cb = ToByte(c.color.b), ca = ToByte(c.color.a);
        const bool plain = cr == 255 && cg == 255 && cb == 255 && ca == 255;
        const auto* texels = static_cast<const std::uint32_t*>(src.pixels);
        const int texPitch = src.pitch / 4;
        auto* out = static_cast<std::uint32_t*>(surface->pixels);
        const int outPitch = surface->pitch / 4;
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
            const int xa = std::max(xlo, static_cast<int>(std::ceil(lo - 0.5f)));
            const int xb = std::min(xhi, static_cast<int>(std::floor(hi - 0.5f)));
            if (xa > xb) continue;
            float s = s0 + is_x * static_cast<float>(xa), t = t0 + it_x * static_cast<float>(xa);
            // Texel coordinates in 16.16 fixed point, stepped per pixel.
            auto fx = static_cast<std::int32_t>((au + bu * s) * 65536.f), fy = static_cast<std::int32_t>((av + bv * t) * 65536.f);
            const auto dfx = static_cast<std::int32_t>(bu * is_x * 65536.f), dfy = static_cast<std::int32_t>(bv * it_x * 65536.f);
            std::uint32_t* row = out + y * outPitch;
            const std::uint32_t* texRow = nullptr;
            if (dfy == 0) texRow = texels + std::clamp(fy >> 16, 0, src.h - 1) * texPitch;  // upright: one texel row
            // Texel coordinates move linearly: if both ends of the span are inside the picture,
            // every pixel between is too and the loop needs no clamping.
            const std::int64_t n = xb - xa;
            const std::int64_t fxEnd = fx + static_cast<std::int64_t>(dfx) * n, fyEnd = fy + static_cast<std::int64_t>(dfy) * n;
            const bool inside = fx >= 0 && fy >= 0 && fxEnd >= 0 && fyEnd >= 0 && (fx >> 16) < src.w &&
                                (fxEnd >> 16) < src.w && (fy >> 16) < src.h && (fyEnd >> 16) < src.h;
            if (plain && inside) {
                for (int x = xa; x <= xb; ++x, fx += dfx, fy += dfy) {
                    const std::uint32_t texel = texels[(fy >> 16) * texPitch + (fx >> 16)];
                    const std::uint32_t a = texel >> 24;
                    if (a == 0) continue;
                    row[x] = a == 255 ? texel : Blend(row[x], texel, a);
                }
            } else if (plain) {
                for (int x = xa; x <= xb; ++x, fx += dfx, fy += dfy) {
                    const int tx = std::clamp(fx >> 16, 0, src.w - 1);
                    const std::uint32_t texel = texRow ? texRow[tx] : texels[std::clamp(fy >> 16, 0, src.h - 1) * texPitch + tx];
                    const std::uint32_t a = texel >> 24;
                    if (a == 0) continue;
                    if (a == 255) {
                        row[x] = texel;
                        continue;
                    }
                    row[x] = Blend(row[x], texel, a);
                }
            } else if (inside) {
                for (int x = xa; x <= xb; ++x, fx += dfx, fy += dfy) {
                    const std::uint32_t texel = texels[(fy >> 16) * texPitch + (fx >> 16)];
                    const std::uint32_t a = Div255((texel >> 24) * ca);
                    if (a == 0) continue;
                    const std::uint32_t r = Div255(((texel >> 16) & 255) * cr);
                    const std::uint32_t g = Div255(((texel >> 8) & 255) * cg);
                    const std::uint32_t b = Div255((texel & 255) * cb);
                    row[x] = Blend(row[x], (r << 16) | (g << 8) | b, a);
                }
            } else {
                for (int x = xa; x <= xb; ++x, fx += dfx, fy += dfy) {
                    const int tx = std::clamp(fx >> 16, 0, src.w - 1);
                    const std::uint32_t texel = texRow ? texRow[tx] : texels[std::clamp(fy >> 16, 0, src.h - 1) * texPitch + tx];
                    const std::uint32_t a = Div255((texel >> 24) * ca);
                    if (a == 0) continue;
                    const std::uint32_t r = Div255(((texel >> 16) & 255) * cr);
                    const std::uint32_t g = Div255(((texel >> 8) & 255) * cg);
                    const std::uint32_t b = Div255((texel & 255) * cb);
                    row[x] = Blend(row[x], (r << 16) | (g << 8) | b, a);
                }
            }
        }
    }

    // An exact-size texture at whole-pixel position: rows copied or blended as they are.
    void BlitUpright(const DrawCommand& c, const TextureEntry& e, int dx, int dy) {
        const SDL_Surface& src = *e.pixels;
        const std::uint32_t cr = ToByte(c.color.r), cg = ToByte(c.color.g), cb = ToByte(c.color.b), ca = ToByte(c.color.a);
        const bool plain = cr == 255 && cg == 255 && cb == 255 && ca == 255;
        const int x0 = std::max(0, dx), x1 = std::min(surface->w, dx + src.w);
        const int y0 = std::max(0, dy), y1 = std::min(surface->h, dy + src.h);
        if (x0 >= x1 || y0 >= y1) return;
        for (int y = y0; y < y1; ++y) {
            const auto* in = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(src.pixels) + (y - dy) * src.pitch) - dx;
            auto* out = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch);
            if (plain && e.opaque) {
                std::memcpy(out + x0, in + x0, static_cast<size_t>(x1 - x0) * 4);
                continue;
            }
            for (int x = x0; x < x1; ++x) {
                const std::uint32_t texel = in[x];
                if (plain) {
                    const std::uint32_t a = texel >> 24;
                    if (a == 0) continue;
                    out[x] = a == 255 ? texel : Blend(out[x], texel, a);
                    continue;
                }
                const std::uint32_t a = Div255((texel >> 24) * ca);
                if (a == 0) continue;
                const std::uint32_t r = Div255(((texel >> 16) & 255) * cr);
                const std::uint32_t g = Div255(((texel >> 8) & 255) * cg);
                const std::uint32_t b = Div255((texel & 255) * cb);
                out[x] = Blend(out[x], (r << 16) | (g << 8) | b, a);
            }
        }
    }

    static std::uint32_t Div255(std::uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }
    // Straight alpha over an opaque target.
    static std::uint32_t Blend(std::uint32_t d, std::uint32_t s, std::uint32_t a) {
        const std::uint32_t na = 255 - a;
        const std::uint32_t r = Div255(((s >> 16) & 255) * a + ((d >> 16) & 255) * na);
        const std::uint32_t g = Div255(((s >> 8) & 255) * a + ((d >> 8) & 255) * na);
        const std::uint32_t b = Div255((s & 255) * a + (d & 255) * na);
        return 0xff000000u | (r << 16) | (g << 8) | b;
    }

    void DrawText(const DrawCommand& c) {
        const int px = std::clamp(static_cast<int>(std::lround(c.fontSize)), 4, 400);
        TTF_Font* font = Font(px, c.bold);
        if (!font) return;
        const int col = static_cast<int>(c.alignment) % 3, row = static_cast<int>(c.alignment) / 3;
        const int wrap = c.wrap ? std::max(1, static_cast<int>(c.rect.width)) : 0;
        const TextKey key{c.text, px, c.bold, wrap, col};
        TextEntry* e = nullptr;
        if (auto it = texts.find(key); it != texts.end()) {
            e = &it->second;
        } else {
            TTF_SetFontWrappedAlign(font, col == 0 ? TTF_WRAPPED_ALIGN_LEFT : col == 1 ? TTF_WRAPPED_ALIGN_CENTER : TTF_WRAPPED_ALIGN_RIGHT);
            const SDL_Color white{255, 255, 255, 255};
            SDL_Surface* s = wrap > 0 ? TTF_RenderUTF8_Blended_Wrapped(font, c.text.c_str(), white, static_cast<Uint32>(wrap))
                                      : TTF_RenderUTF8_Blended(font, c.text.c_str(), white);
            if (!s) return;
            TextEntry made{MakeTexture(s), s->w, s->h, frame};
            SDL_FreeSurface(s);
            if (!made.texture) return;
            e = &(texts[key] = made);
        }
        e->lastUsed = frame;
        const float top = static_cast<float>(outH) - (c.rect.y + c.rect.height);
        const float w = static_cast<float>(e->w), h = static_cast<float>(e->h);
        const float x = col == 0 ? c.rect.x : col == 1 ? c.rect.x + (c.rect.width - w) / 2 : c.rect.x + c.rect.width - w;
        const float y = row == 0 ? top : row == 1 ? top + (c.rect.height - h) / 2 : top + c.rect.height - h;
        const SDL_FRect dst{std::round(x), std::round(y), w, h};
        SDL_SetTextureColorMod(e->texture, ToByte(c.color.r), ToByte(c.color.g), ToByte(c.color.b));
        SDL_SetTextureAlphaMod(e->texture, ToByte(c.color.a));
        SDL_RenderCopyF(renderer, e->texture, nullptr, &dst);
    }

    void Evict() {
        // Sizes and texts not drawn for a few seconds go; they come back on demand.
        const std::int64_t old = frame - 180;
        // What the kept frame start shows is not drawn while it is reused, but it will be again.
        auto kept = [&](const Sprite* sp) {
            for (const auto& k : cachedKeys)
                if (k.sprite == sp) return true;
            return false;
        };
        std::erase_if(sizes, [&](const auto& kv) { return kv.second.last < old && !kept(kv.first); });
        size_t freed = 0;
        std::erase_if(textures, [&](auto& kv) {
            if (kv.second.lastUsed >= old || kept(std::get<0>(kv.first))) return false;
            TextureEntry gone = kv.second;
            freed += static_cast<size_t>(gone.w) * static_cast<size_t>(gone.h) * 4;
            Free(gone);
            return true;
        });
        // Large pictures leave large holes; give them back to the system.
        if (freed > (4u << 20)) malloc_trim(0);
        std::erase_if(texts, [&](auto& kv) {
            if (kv.second.lastUsed >= old) return false;
            SDL_DestroyTexture(kv.second.texture);
            return true;
        });
    }

    // Whether a command may get a texture of its exact drawn size; the drawn size either way.
    static bool ExactCandidate(const DrawCommand& c, float& pxW, float& pxH) {
        if (c.kind != DrawCommand::Kind::Sprite || !c.sprite) return false;
        const float du = std::max(1e-4f, std::fabs(c.uv1.x - c.uv0.x));
        const float dv = std::max(1e-4f, std::fabs(c.uv1.y - c.uv0.y));
        const Vec2 ex = c.corners[1] - c.corners[0], ey = c.corners[3] - c.corners[0];
        pxW = std::sqrt(ex.x * ex.x + ex.y * ex.y) / du;
        pxH = std::sqrt(ey.x * ey.x + ey.y * ey.y) / dv;
        const bool fullUv = std::min(c.uv0.x, c.uv1.x) == 0 && std::max(c.uv0.x, c.uv1.x) == 1 &&
                            std::min(c.uv0.y, c.uv1.y) == 0 && std::max(c.uv0.y, c.uv1.y) == 1;
        return fullUv && Aligned(c) && EndsWith(c.sprite->file, ".svg");
    }

    // The kept start is only reused while its sprites would be drawn the same way: the size
    // bookkeeping runs for them as if they were drawn, and a sprite that just earned its exact
    // size makes the start be drawn again.
    bool ExactChoiceChanges(const DrawList& list, size_t count) {
        bool changed = false;
        for (size_t i = 0; i < count; ++i) {
            float w, h;
            if (!ExactCandidate(list.commands[i], w, h)) continue;
            const int before = sizes.contains(list.commands[i].sprite) ? sizes[list.commands[i].sprite].frames : 0;
            const bool now = StableSize(list.commands[i].sprite, w, h);
            changed = changed || (now != (before >= 3));
        }
        return changed;
    }

    void Snapshot(const DrawList& list, size_t count) {
        SDL_RenderFlush(renderer);
        if (!cached || cached->w != surface->w || cached->h != surface->h) {
            if (cached) SDL_FreeSurface(cached);
            cached = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, surface->format->format);
            if (!cached) return;
        }
        std::memcpy(cached->pixels, surface->pixels, static_cast<size_t>(surface->pitch) * static_cast<size_t>(surface->h));
        // lastKeys already holds this frame's keys.
        cachedKeys.assign(lastKeys.begin(), lastKeys.begin() + static_cast<std::ptrdiff_t>(count));
        cachedClear = list.clearColor;
    }

    // A first picture that is opaque and covers the whole surface (a background) makes the
    // clear redundant; off-screen that is a full-screen fill saved.
    bool CoveredByFirst(const DrawList& list) {
        if (!surface || list.commands.empty()) return false;
        const DrawCommand& c = list.commands.front();
        if (c.kind != DrawCommand::Kind::Sprite || !c.sprite || c.color.a < 1 || !Aligned(c)) return false;
        float x0 = c.corners[0].x, x1 = x0, y0 = c.corners[0].y, y1 = y0;
        for (const Vec2& p : c.corners) {
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
        if (x0 > 0.5f || y0 > 0.5f || x1 < static_cast<float>(outW) - 0.5f || y1 < static_cast<float>(outH) - 0.5f) return false;
        for (const auto& [key, e] : textures)
            if (std::get<0>(key) == c.sprite && e.lastUsed >= frame - 1) return e.opaque;
        return false;
    }

    // The start of a frame that did not change since the last one (the background, the perches
    // at rest) is kept as a picture: the next frame with the same start begins from it.
    struct CommandKey {
        DrawCommand::Kind kind;
        const Sprite* sprite;
        Vec2 corners[4];
        Vec2 uv0, uv1;
        Color color;
        bool operator==(const CommandKey& o) const {
            if (kind != o.kind || sprite != o.sprite || !(uv0 == o.uv0) || !(uv1 == o.uv1) || !(color == o.color)) return false;
            for (int i = 0; i < 4; ++i)
                if (!(corners[i] == o.corners[i])) return false;
            return true;
        }
    };
    std::vector<CommandKey> lastKeys, keys, cachedKeys;
    Color cachedClear;
    SDL_Surface* cached = nullptr;
    bool reuseStart = true;

    void MakeKeys(const DrawList& list) {
        keys.clear();
        for (const DrawCommand& c : list.commands) {
            if (c.kind == DrawCommand::Kind::Text) break;  // texts end the cacheable start
            keys.push_back({c.kind, c.sprite, {c.corners[0], c.corners[1], c.corners[2], c.corners[3]}, c.uv0, c.uv1, c.color});
        }
    }

    static size_t CommonPrefix(const std::vector<CommandKey>& a, const std::vector<CommandKey>& b) {
        size_t n = 0;
        while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
        return n;
    }

    void Draw(const DrawList& list) {
        ++frame;
        UpdateSize();
        size_t start = 0, snapshotAt = 0;
        if (surface && reuseStart) {
            MakeKeys(list);
            const bool sameSize = cached && cached->w == surface->w && cached->h == surface->h;
            if (sameSize && !cachedKeys.empty() && list.clearColor == cachedClear &&
                CommonPrefix(keys, cachedKeys) == cachedKeys.size() && !ExactChoiceChanges(list, cachedKeys.size())) {
                std::memcpy(surface->pixels, cached->pixels, static_cast<size_t>(surface->pitch) * static_cast<size_t>(surface->h));
                start = cachedKeys.size();
            } else {
                snapshotAt = CommonPrefix(keys, lastKeys);
            }
            lastKeys.swap(keys);
        }
        if (start == 0) {
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
            if (!CoveredByFirst(list)) {
                SDL_SetRenderDrawColor(renderer, ToByte(list.clearColor.r), ToByte(list.clearColor.g), ToByte(list.clearColor.b), 255);
                SDL_RenderClear(renderer);
            }
        }
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        for (size_t i = start; i < list.commands.size(); ++i) {
            if (snapshotAt > 0 && i == snapshotAt) Snapshot(list, snapshotAt);
            const DrawCommand& c = list.commands[i];
            switch (c.kind) {
                case DrawCommand::Kind::Sprite: {
                    if (!c.sprite) break;
                    float pxW = 0, pxH = 0;
                    const bool candidate = ExactCandidate(c, pxW, pxH);
                    if (candidate && StableSize(c.sprite, pxW, pxH) && DrawExact(c, pxW, pxH)) break;
                    TextureEntry* e = TextureFor(*c.sprite, pxW, pxH);
                    if (!e) break;
                    if (e->pixels) {
                        // Our own pixels go straight into the surface: the renderer's queue must be
                        // drawn first so the order holds.
                        SDL_RenderFlush(renderer);
                        BlitAffine(c, *e->pixels);
                    } else {
                        DrawQuad(c, e->texture, e->w, e->h, c.sprite, pxW, pxH);
                    }
                    break;
                }
                case DrawCommand::Kind::Dot:
                    if (SDL_Texture* d = Dot()) {
                        if (dotPixels) {
                            SDL_RenderFlush(renderer);
                            BlitAffine(c, *dotPixels);
                        } else {
                            DrawQuad(c, d, 64, 64);
                        }
                    }
                    break;
                case DrawCommand::Kind::Solid: DrawQuad(c, nullptr, 0, 0); break;
                case DrawCommand::Kind::Text: DrawText(c); break;
            }
        }
        if (snapshotAt > 0 && snapshotAt == list.commands.size()) Snapshot(list, snapshotAt);
        SDL_RenderFlush(renderer);  // the surface must hold the whole frame before anyone reads it
        lastCount = static_cast<int>(list.commands.size());
        if (frame % 60 == 0) Evict();
    }
};

namespace {
void InitLibraries() {
    static bool done = false;
    if (done) return;
    done = true;
    if (!TTF_WasInit() && TTF_Init() != 0) Log::Error(std::string("Fonts unavailable: ") + TTF_GetError());
    IMG_Init(IMG_INIT_PNG);
}
}  // namespace

RenderBackend::RenderBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
RenderBackend::~RenderBackend() = default;

std::unique_ptr<RenderBackend> RenderBackend::CreateOffscreen(int width, int height) {
    InitLibraries();
    auto impl = std::make_unique<Impl>();
    impl->surface = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!impl->surface) {
        Log::Error(std::string("Off-screen surface failed: ") + SDL_GetError());
        return nullptr;
    }
    impl->renderer = SDL_CreateSoftwareRenderer(impl->surface);
    if (!impl->renderer) {
        Log::Error(std::string("Software renderer failed: ") + SDL_GetError());
        return nullptr;
    }
    impl->UpdateSize();
    return std::unique_ptr<RenderBackend>(new RenderBackend(std::move(impl)));
}

std::unique_ptr<RenderBackend> RenderBackend::CreateForWindow(void* sdlWindow, bool vsync, bool gpu) {
    InitLibraries();
    auto impl = std::make_unique<Impl>();
    impl->window = static_cast<SDL_Window*>(sdlWindow);
    if (!gpu) {
        // Drawn in memory like the off-screen frames, then copied to the window.
        int w = 0, h = 0;
        SDL_GetWindowSizeInPixels(impl->window, &w, &h);
        auto backend = CreateOffscreen(w, h);
        if (backend) backend->impl_->window = impl->window;
        return backend;
    }
    const Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    impl->renderer = SDL_CreateRenderer(impl->window, -1, flags);
    if (!impl->renderer) impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE);
    if (!impl->renderer) {
        Log::Error(std::string("Renderer failed: ") + SDL_GetError());
        return nullptr;
    }
    impl->UpdateSize();
    return std::unique_ptr<RenderBackend>(new RenderBackend(std::move(impl)));
}

int RenderBackend::width() const {
    impl_->UpdateSize();
    return impl_->outW;
}
int RenderBackend::height() const {
    impl_->UpdateSize();
    return impl_->outH;
}

void RenderBackend::Resize(int width, int height) {
    if (!impl_->surface || (impl_->surface->w == width && impl_->surface->h == height)) return;
    // Textures belong to the renderer: a new surface needs a new renderer and fresh textures.
    impl_->DropTextures();
    SDL_DestroyRenderer(impl_->renderer);
    SDL_FreeSurface(impl_->surface);
    impl_->surface = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32, SDL_PIXELFORMAT_ARGB8888);
    impl_->renderer = SDL_CreateSoftwareRenderer(impl_->surface);
    impl_->UpdateSize();
}

void RenderBackend::Draw(const DrawList& list) { impl_->Draw(list); }

void RenderBackend::Present() {
    if (!impl_->surface) {
        SDL_RenderPresent(impl_->renderer);
        return;
    }
    if (!impl_->window) return;
    SDL_Surface* target = SDL_GetWindowSurface(impl_->window);
    if (!target) return;
    SDL_BlitSurface(impl_->surface, nullptr, target, nullptr);
    SDL_UpdateWindowSurface(impl_->window);
}

void RenderBackend::FollowWindow() {
    if (!impl_->surface || !impl_->window) return;
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(impl_->window, &w, &h);
    if (w > 0 && h > 0) Resize(w, h);
}

PixelImage RenderBackend::ReadPixels() const {
    PixelImage img;
    impl_->UpdateSize();
    img.width = impl_->outW;
    img.height = impl_->outH;
    img.pixels.resize(static_cast<size_t>(img.width) * static_cast<size_t>(img.height));
    if (impl_->surface) {
        SDL_ConvertPixels(img.width, img.height, impl_->surface->format->format, impl_->surface->pixels,
                          impl_->surface->pitch, SDL_PIXELFORMAT_RGBA32, img.pixels.data(), img.width * 4);
    } else {
        SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, img.pixels.data(), img.width * 4);
    }
    return img;
}

bool RenderBackend::SavePNG(const std::string& path) const { return ReadPixels().SavePNG(path); }

void RenderBackend::SetReuseFrameStart(bool on) {
    impl_->reuseStart = on;
    if (!on) impl_->cachedKeys.clear();
}

int RenderBackend::lastCommandCount() const { return impl_->lastCount; }
int RenderBackend::textureCount() const { return static_cast<int>(impl_->textures.size() + impl_->texts.size()); }

std::string RenderBackend::FontPath(bool bold) {
    static const std::string regular = FindFont(false), heavy = FindFont(true);
    return bold ? heavy : regular;
}

// --- Sprite ---

void Sprite::SetPixels(std::shared_ptr<const PixelImage> image) {
    static std::atomic<std::uint64_t> nextVersion{1};
    pixels = std::move(image);
    pixelsVersion = nextVersion.fetch_add(1);
    if (pixels) {
        width = static_cast<float>(pixels->width);
        height = static_cast<float>(pixels->height);
    }
}

// --- PixelImage ---

int Rgba::DistanceTo(Color c) const {
    return std::max({std::abs(r - ToByte(c.r)), std::abs(g - ToByte(c.g)), std::abs(b - ToByte(c.b))});
}

Rgba PixelImage::AtScreen(Vec2 p) const {
    const int x = std::clamp(static_cast<int>(p.x), 0, width - 1);
    const int y = std::clamp(height - 1 - static_cast<int>(p.y), 0, height - 1);
    return At(x, y);
}

std::optional<PixelImage> PixelImage::LoadPNG(const std::string& path) {
    InitLibraries();
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) return std::nullopt;
    PixelImage img;
    img.width = s->w;
    img.height = s->h;
    img.pixels.resize(static_cast<size_t>(s->w) * static_cast<size_t>(s->h));
    SDL_ConvertPixels(s->w, s->h, s->format->format, s->pixels, s->pitch, SDL_PIXELFORMAT_RGBA32, img.pixels.data(), s->w * 4);
    SDL_FreeSurface(s);
    return img;
}

bool PixelImage::SavePNG(const std::string& path) const {
    InitLibraries();
    if (width <= 0 || height <= 0) return false;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Rgba*>(pixels.data()), width, height, 32, width * 4,
                                                        SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    if (!ok) Log::Error("Screenshot could not be written: " + path);
    return ok;
}

}  // namespace engine
