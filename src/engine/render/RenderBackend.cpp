/*
 * Turns a list of draw commands into a frame, either in a memory surface or straight through a
 * window's renderer. Each frame first becomes a list of parts, which is compared with the previous
 * one; with a surface, a small difference is redrawn as a few clipped rectangles, and otherwise
 * the whole list is drawn, on top of a kept start where there is one. Two writers share the
 * surface, SDL's queued renderer and the direct raster blits, so the queue is flushed before each
 * direct write. Present then copies to the window what it has not been shown yet.
 */
#include "engine/render/RenderBackend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/render/FrameReuse.h"
#include "engine/render/SoftwareRaster.h"
#include "engine/render/Fonts.h"
#include "engine/render/TextCache.h"
#include "engine/render/TextureCache.h"

namespace engine {

using raster::ToByte;

namespace {

bool EndsWith(const std::string& s, const char* suffix) {
    const size_t n = std::char_traits<char>::length(suffix);
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

// SDL gives the pitch in bytes and the rasteriser counts in pixels, hence the division by 4. It
// holds only for surfaces with 32 bits per pixel.
raster::Image View(const SDL_Surface& s) { return {static_cast<const std::uint32_t*>(s.pixels), s.w, s.h, s.pitch / 4}; }
// The clip is handed over as edges, with the right and bottom ones exclusive: x 10 and width 20
// become 10 and 30.
raster::Target TargetOf(SDL_Surface& s, const SDL_Rect& clip) {
    return {static_cast<std::uint32_t*>(s.pixels), s.w, s.h, s.pitch / 4, clip.x, clip.y, clip.x + clip.w, clip.y + clip.h};
}

// Rectangles that merely touch do not overlap: one ending at x 10 and one starting there share no
// pixel. The empty box of an off-screen part, all zeros, overlaps nothing within the screen.
bool Overlap(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}
// The smallest rectangle around both. An empty one at the origin would still pull the result
// towards (0, 0), so callers pass only rectangles with an area.
SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.x + a.w, b.x + b.w) - x0, std::max(a.y + a.h, b.y + b.h) - y0};
}
long long Area(const SDL_Rect& r) { return static_cast<long long>(r.w) * r.h; }

// One command as it lands on the screen: two frames whose commands compare equal at the same
// place in the list show the same pixels under them.
struct Part {
    DrawCommand::Kind kind;
    const Sprite* sprite;
    std::uint64_t version;  // the sprite's in-memory pixels
    // For text, corner 0 holds the position and corner 1 the size of the placed image; for the
    // other kinds these are the command's own corners.
    Vec2 corners[4];
    Vec2 uv0, uv1;
    Color color;
    std::size_t text;  // hash of the text
    bool exact;        // drawn from an exact-size raster
    SDL_Rect box;      // every pixel it may touch, within the screen
    bool operator==(const Part& o) const {
        if (kind != o.kind || sprite != o.sprite || version != o.version || !(uv0 == o.uv0) || !(uv1 == o.uv1) ||
            !(color == o.color) || text != o.text || exact != o.exact || box.x != o.box.x || box.y != o.box.y ||
            box.w != o.box.w || box.h != o.box.h)
            return false;
        for (int i = 0; i < 4; ++i)
            if (!(corners[i] == o.corners[i])) return false;
        return true;
    }
};

// Corners 0-1 and 3-2 must be level and 0-3 and 1-2 upright, to within a hundredth of a pixel. A
// mirrored quad passes too, so callers work out the flips themselves.
bool Aligned(const DrawCommand& c) {
    const Vec2* p = c.corners;
    const float eps = 0.01f;
    return std::fabs(p[0].y - p[1].y) < eps && std::fabs(p[3].y - p[2].y) < eps && std::fabs(p[0].x - p[3].x) < eps &&
           std::fabs(p[1].x - p[2].x) < eps;
}

// Whether a command may get a texture of its exact drawn size; the drawn size either way.
bool ExactCandidate(const DrawCommand& c, float& pxW, float& pxH) {
    if (c.kind != DrawCommand::Kind::Sprite || !c.sprite) return false;
    // The size computed is that of the whole picture, not of the slice shown: an edge of 50 pixels
    // showing u from 0.25 to 0.5 means 50 / 0.25 = 200 pixels. The lower bound keeps an empty
    // slice from dividing by zero. Without a sprite the sizes are left unset.
    const float du = std::max(1e-4f, std::fabs(c.uv1.x - c.uv0.x));
    const float dv = std::max(1e-4f, std::fabs(c.uv1.y - c.uv0.y));
    const Vec2 ex = c.corners[1] - c.corners[0], ey = c.corners[3] - c.corners[0];
    pxW = std::sqrt(ex.x * ex.x + ex.y * ex.y) / du;
    pxH = std::sqrt(ey.x * ey.x + ey.y * ey.y) / dv;
    const bool fullUv = std::min(c.uv0.x, c.uv1.x) == 0 && std::max(c.uv0.x, c.uv1.x) == 1 && std::min(c.uv0.y, c.uv1.y) == 0 &&
                        std::max(c.uv0.y, c.uv1.y) == 1;
    return fullUv && Aligned(c) && EndsWith(c.sprite->file, ".svg");
}

}  // namespace

// SDL set-up and the frame loop: which path draws each command, in order. The pictures live in
// the texture and text caches; in memory the pixels are drawn by the software rasteriser and
// an unchanged frame start is reused.
struct RenderBackend::Impl {
    using TextureEntry = TextureCache::Entry;

    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;  // the off-screen target
    SDL_Renderer* renderer = nullptr;
    TextureCache textures;
    TextCache texts;
    FrameReuse reuse;
    // Changed parts only: this and the last frame's commands, the parts of the surface drawn
    // again this frame, and what the window has not been shown yet.
    std::vector<Part> parts, lastParts;
    // Runs parallel to parts, one entry per command. It is not swapped with them, so after the
    // swap in Draw it belongs to lastParts, the list of the current frame.
    std::vector<char> choiceChanged;
    std::unordered_set<const Sprite*> onScreen;
    // True while lastParts describes what the surface holds. Anything that replaces the surface or
    // wants a full redraw must clear it, or FindChanges would compare against pixels that are
    // gone.
    bool lastValid = false;
    Color lastClear;
    std::vector<SDL_Rect> dirty, unpresented;
    bool presentAll = true;
    // The window surface that was copied to last. A different one does not hold the earlier
    // frames, so partial copies onto it would leave gaps.
    SDL_Surface* shownOn = nullptr;
    // Limits the direct raster blits, which write to the surface without passing through the
    // renderer and so ignore its clip rectangle. DrawChanged sets both together; the default is
    // larger than any screen.
    SDL_Rect clip{0, 0, 1 << 30, 1 << 30};
    Color clearNow;
    long long drawnPixels = 0;
    std::int64_t frame = 0;
    int lastCount = 0;
    int outW = 0, outH = 0;

    // The order matters: textures belong to the renderer and go first, and the software renderer
    // draws into the surface, so the surface goes last. The window is not owned and is left alone.
    ~Impl() {
        DropTextures();
        texts.Close();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }

    void Attach() {
        textures.Attach(renderer, surface != nullptr);
        texts.Attach(renderer);
    }

    void DropTextures() {
        textures.Drop();
        texts.Drop();
        reuse.Drop();
    }

    void UpdateSize() {
        if (surface) {
            outW = surface->w;
            outH = surface->h;
        } else {
            SDL_GetRendererOutputSize(renderer, &outW, &outH);
        }
        textures.SetOutputSize(outW, outH);
    }

    // Commands count y from the bottom and SDL from the top: at a height of 600, y 100 becomes
    // 500. outH must therefore be up to date before anything is placed.
    SDL_FPoint ToSdl(Vec2 p) const { return {p.x, static_cast<float>(outH) - p.y}; }

    // Writes to the surface at once, so the caller has to flush the renderer first or earlier
    // queued commands would land on top.
    void BlitAffine(const DrawCommand& c, const SDL_Surface& src) {
        Vec2 p[4];
        for (int i = 0; i < 4; ++i) p[i] = {c.corners[i].x, static_cast<float>(outH) - c.corners[i].y};
        raster::BlitAffine(TargetOf(*surface, clip), View(src), p, c.uv0, c.uv1, raster::TintOf(c.color));
    }

    // Draws a sprite from a raster of just its drawn size, one raster pixel to one screen pixel.
    // Returns false without drawing when the cache has no raster of that rounded size, and DrawOne
    // then stretches one instead.
    bool DrawExact(const DrawCommand& c, float pxW, float pxH) {
        SDL_FPoint p[4];
        for (int i = 0; i < 4; ++i) p[i] = ToSdl(c.corners[i]);
        // A mirrored quad and reversed texture coordinates cancel out, so only one of the two
        // makes a flip. Vertically, corner 3 normally lies above corner 0, which after the turn to
        // SDL's axis means a smaller y.
        const bool flipH = (p[1].x < p[0].x) != (c.uv0.x > c.uv1.x);
        const bool flipV = (p[3].y > p[0].y) != (c.uv0.y > c.uv1.y);
        const int flip = (flipH ? SDL_FLIP_HORIZONTAL : 0) | (flipV ? SDL_FLIP_VERTICAL : 0);
        TextureEntry* e = textures.For(*c.sprite, pxW, pxH, flip, true);
        // Too large for an exact raster (capped at the screen's size): the stretching path draws it.
        if (!e || e->w != static_cast<int>(std::lround(pxW)) || e->h != static_cast<int>(std::lround(pxH))) return false;
        // Only the position is rounded; the size comes from the raster itself, so rounding two
        // edges separately cannot stretch it by a pixel.
        const SDL_Rect dst{static_cast<int>(std::lround(std::min(p[0].x, p[1].x))),
                           static_cast<int>(std::lround(std::min(p[0].y, p[3].y))), e->w, e->h};
        if (e->pixels) {
            SDL_RenderFlush(renderer);
            raster::BlitUpright(TargetOf(*surface, clip), View(*e->pixels), e->opaque, dst.x, dst.y, raster::TintOf(c.color));
            return true;
        }
        SDL_SetTextureColorMod(e->texture, ToByte(c.color.r), ToByte(c.color.g), ToByte(c.color.b));
        SDL_SetTextureAlphaMod(e->texture, ToByte(c.color.a));
        // An opaque picture at full alpha can be copied without blending, with the same result and
        // less work. The mode is set on each draw because the texture is shared between commands.
        const bool copy = e->opaque && c.color.a >= 1;
        SDL_SetTextureBlendMode(e->texture, copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_RenderCopy(renderer, e->texture, nullptr, &dst);
        return true;
    }

    // A mirrored aligned quad asks for a mirrored texture through `mirrored` (null: use Ex).
    void DrawQuad(const DrawCommand& c, SDL_Texture* tex, int tw, int th, const Sprite* mirrorable = nullptr,
                  float pxW = 0, float pxH = 0) {
        // Without a texture the quad is filled with the plain colour. Upright quads use SDL's
        // rectangle calls, and rotated or skewed ones become two triangles.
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
            // v runs from the bottom but texture rows from the top, so the slice starts at 1 - v1:
            // for v from 0.5 to 1 in a texture 100 high, that is row 0 and 50 rows. The minimum of
            // 1 keeps a very thin slice from becoming empty.
            const SDL_Rect src{static_cast<int>(std::lround(u0 * static_cast<float>(tw))),
                               static_cast<int>(std::lround((1 - v1) * static_cast<float>(th))),
                               std::max(1, static_cast<int>(std::lround((u1 - u0) * static_cast<float>(tw)))),
                               std::max(1, static_cast<int>(std::lround((v1 - v0) * static_cast<float>(th))))};
            SDL_SetTextureColorMod(tex, col.r, col.g, col.b);
            SDL_SetTextureAlphaMod(tex, col.a);
            const int flip = (flipH ? SDL_FLIP_HORIZONTAL : 0) | (flipV ? SDL_FLIP_VERTICAL : 0);
            if (flip != 0 && mirrorable) {
                if (TextureEntry* m = textures.For(*mirrorable, pxW, pxH, flip)) {
                    // In the mirrored texture the slice lies at the mirrored place: with a width
                    // of 100, a slice at 10 that is 30 wide is found at 100 - 40 = 60. If no
                    // mirrored texture is available, the code goes on to let SDL flip while
                    // drawing.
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
            // The colour travels with the vertices here, so the texture's own modulation, which
            // the upright path sets, is put back to neutral.
            SDL_SetTextureColorMod(tex, 255, 255, 255);
            SDL_SetTextureAlphaMod(tex, 255);
        }
        SDL_RenderGeometry(renderer, tex, v, 4, idx, 6);
    }

    // The text's image and where it lands; null when it cannot be drawn.
    TextCache::Entry* PlaceText(const DrawCommand& c, SDL_FRect& dst) {
        // Alignment counts row by row through a 3 x 3 grid from the top left: 5 gives column 2 and
        // row 1, which is right and middle. A wrap of 0 stands for no wrapping.
        const int px = std::clamp(static_cast<int>(std::lround(c.fontSize)), 4, 400);
        const int col = static_cast<int>(c.alignment) % 3, row = static_cast<int>(c.alignment) / 3;
        const int wrap = c.wrap ? std::max(1, static_cast<int>(c.rect.width)) : 0;
        TextCache::Entry* e = texts.For({c.text, px, c.bold, wrap, col}, frame);
        if (!e) return nullptr;
        const float top = static_cast<float>(outH) - (c.rect.y + c.rect.height);
        const float w = static_cast<float>(e->w), h = static_cast<float>(e->h);
        // A text 50 wide, centred in a rectangle at x 100 with width 200, starts at 100 + 75 =
        // 175. The position is then rounded to whole pixels, so the image is copied without being
        // resampled.
        const float x = col == 0 ? c.rect.x : col == 1 ? c.rect.x + (c.rect.width - w) / 2 : c.rect.x + c.rect.width - w;
        const float y = row == 0 ? top : row == 1 ? top + (c.rect.height - h) / 2 : top + c.rect.height - h;
        dst = {std::round(x), std::round(y), w, h};
        return e;
    }

    void DrawText(const DrawCommand& c) {
        SDL_FRect dst;
        TextCache::Entry* e = PlaceText(c, dst);
        if (!e) return;
        SDL_SetTextureColorMod(e->texture, ToByte(c.color.r), ToByte(c.color.g), ToByte(c.color.b));
        SDL_SetTextureAlphaMod(e->texture, ToByte(c.color.a));
        SDL_RenderCopyF(renderer, e->texture, nullptr, &dst);
    }

    void Evict() {
        // Rasters not drawn for a few seconds stay up to two screens' worth of pixels, 8 to
        // 32 MB (the size steps of birds and particles that scale again and again), as long as
        // all of them stay within the whole budget below; texts not drawn for a few seconds go.
        // Both come back on demand.
        const std::int64_t old = frame - 180;
        // Two screens at 4 bytes a pixel, within the bounds: 1280 x 720 gives about 7.4 million
        // bytes and is raised to 8 MB, 1920 x 1080 keeps its 16.6 million, and 3840 x 2160 is cut
        // to 32 MB.
        const size_t idleBytes = std::clamp<size_t>(static_cast<size_t>(outW) * static_cast<size_t>(outH) * 8, 8u << 20, 32u << 20);
        // All rasters together: a screen's worth. Over it, what is off screen goes first, however
        // recently drawn; what is on screen always stays (so the budget holds off-screen rasters
        // only while what the screen shows leaves room).
        const size_t totalBytes = std::max<size_t>(static_cast<size_t>(outW) * static_cast<size_t>(outH) * 4, 8u << 20);
        // Sprites on screen stay even when only other parts were drawn again for a while.
        onScreen.clear();
        // Draw has already swapped the lists by now, so lastParts is the frame just drawn. Sprites
        // shown in the kept frame start are held as well, through reuse.Shows.
        for (const Part& p : lastParts) onScreen.insert(p.sprite);
        textures.Evict(old, [&](const Sprite* sp) { return onScreen.contains(sp) || reuse.Shows(sp); }, idleBytes, totalBytes);
        texts.Evict(old);
    }

    // Every command's part of this frame, before anything is drawn. The size bookkeeping runs
    // for every sprite, drawn again or not; a sprite that just earned (or lost) its exact size
    // counts as changed, so a kept start or an unchanged part showing it is drawn again.
    void Prepare(const DrawList& list) {
        parts.clear();
        choiceChanged.clear();
        const SDL_Rect screen{0, 0, outW, outH};
        for (const DrawCommand& c : list.commands) {
            Part p{c.kind, c.sprite, c.sprite ? c.sprite->pixelsVersion : 0, {}, c.uv0, c.uv1, c.color, 0, false, {0, 0, 0, 0}};
            bool changed = false;
            if (c.kind == DrawCommand::Kind::Text) {
                p.text = std::hash<std::string>{}(c.text);
                SDL_FRect dst;
                // Text that cannot be placed keeps an empty box, so it neither marks an area as
                // changed nor gets drawn in a partial frame.
                if (PlaceText(c, dst)) {
                    p.corners[0] = {dst.x, dst.y};
                    p.corners[1] = {dst.w, dst.h};
                    // One spare pixel on each side: a text at x 10 that is 50 wide gets a box at 9
                    // with width 52.
                    p.box = {static_cast<int>(std::floor(dst.x)) - 1, static_cast<int>(std::floor(dst.y)) - 1,
                             static_cast<int>(std::ceil(dst.w)) + 2, static_cast<int>(std::ceil(dst.h)) + 2};
                }
            } else {
                float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
                for (int i = 0; i < 4; ++i) {
                    p.corners[i] = c.corners[i];
                    const Vec2 q = ToScreen(c.corners[i]);
                    x0 = std::min(x0, q.x);
                    y0 = std::min(y0, q.y);
                    x1 = std::max(x1, q.x);
                    y1 = std::max(y1, q.y);
                }
                // Converting a float beyond the range of int is undefined, so the edges are
                // limited before the casts below.
                const float lim = 1e7f;  // far off screen either way
                x0 = std::clamp(x0, -lim, lim), x1 = std::clamp(x1, -lim, lim), y0 = std::clamp(y0, -lim, lim), y1 = std::clamp(y1, -lim, lim);
                // The margin covers what edge filtering or rounding may touch: x from 10 to 50
                // gives a box from 8 up to, but not including, 53. A box that is too small would
                // leave stale pixels behind in partial frames.
                const int bx = static_cast<int>(std::floor(x0)) - 2, by = static_cast<int>(std::floor(y0)) - 2;
                p.box = {bx, by, static_cast<int>(std::ceil(x1)) + 3 - bx, static_cast<int>(std::ceil(y1)) + 3 - by};
                float w, h;
                if (ExactCandidate(c, w, h)) {
                    // Read before StableSize, which does the counting for this frame. The 3 has to
                    // match the point at which StableSize grants the exact size, or changes would
                    // be reported that did not happen: a count of 2 followed by a grant is a
                    // change.
                    const int before = textures.StableFrames(c.sprite);
                    p.exact = textures.StableSize(c.sprite, w, h);
                    changed = p.exact != (before >= 3);
                }
            }
            SDL_Rect inside;
            if (!SDL_IntersectRect(&p.box, &screen, &inside)) inside = {0, 0, 0, 0};
            p.box = inside;
            parts.push_back(p);
            choiceChanged.push_back(changed ? 1 : 0);
        }
    }

    Vec2 ToScreen(Vec2 p) const { return {p.x, static_cast<float>(outH) - p.y}; }

    // Looks only at the first count commands, since a kept start depends on those alone; a changed
    // choice further down does not spoil it.
    bool ExactChoiceChanges(size_t count) const {
        for (size_t i = 0; i < count && i < choiceChanged.size(); ++i)
            if (choiceChanged[i]) return true;
        return false;
    }

    // The parts of the surface this frame changes, merged into a few rectangles; false when
    // the whole frame must be drawn.
    bool FindChanges() {
        dirty.clear();
        // A partial frame builds on the pixels of the last one, so it needs a surface that still
        // holds them and the same clear colour. Switching off the reuse of frame starts switches
        // off partial drawing too.
        if (!lastValid || !surface || !reuse.enabled() || !(lastClear == clearNow)) return false;
        // Empty boxes are dropped here, because Union would stretch a merged rectangle towards the
        // origin for them.
        auto add = [&](const SDL_Rect& r) {
            if (r.w > 0 && r.h > 0) dirty.push_back(r);
        };
        auto changedAt = [&](size_t i) { return !(parts[i] == lastParts[i]) || choiceChanged[i]; };
        if (parts.size() == lastParts.size()) {
            for (size_t i = 0; i < parts.size(); ++i)
                if (changedAt(i)) {
                    // Both boxes are needed: the old one to remove what was there and the new one
                    // to paint what is there now.
                    add(lastParts[i].box);
                    add(parts[i].box);
                }
        } else {
            // Commands came or went: everything between the common start and the common end.
            size_t head = 0;
            while (head < parts.size() && head < lastParts.size() && parts[head] == lastParts[head] && !choiceChanged[head]) ++head;
            // The tail stops where the head ended, so no command counts twice. From A B C to A X B
            // C the head is 1 and the tail 2; no old part is added and only the box of X is.
            size_t tail = 0;
            while (tail < parts.size() - head && tail < lastParts.size() - head &&
                   parts[parts.size() - 1 - tail] == lastParts[lastParts.size() - 1 - tail] && !choiceChanged[parts.size() - 1 - tail])
                ++tail;
            for (size_t i = head; i < lastParts.size() - tail; ++i) add(lastParts[i].box);
            for (size_t i = head; i < parts.size() - tail; ++i) add(parts[i].box);
        }
        // The merging below compares pairs and starts over after each merge, which would get slow
        // with many rectangles, so beyond 256 a single one around them all takes their place.
        if (dirty.size() > 256) {
            SDL_Rect all = dirty[0];
            for (const SDL_Rect& r : dirty) all = Union(all, r);
            dirty.assign(1, all);
        }
        // Neighbours merge when that draws little more than the two apart.
        for (bool merged = true; merged;) {
            merged = false;
            for (size_t a = 0; a < dirty.size() && !merged; ++a)
                for (size_t b = a + 1; b < dirty.size() && !merged; ++b) {
                    // Two 100 x 100 rectangles 20 apart merge, as 220 x 100 = 22000 is within
                    // 20000 + 4096; at 60 apart, 26000 is not. Overlapping ones merge regardless,
                    // so the final rectangles share no pixel and none is drawn twice.
                    const SDL_Rect u = Union(dirty[a], dirty[b]);
                    if (Overlap(dirty[a], dirty[b]) || Area(u) <= Area(dirty[a]) + Area(dirty[b]) + 64 * 64) {
                        dirty[a] = u;
                        dirty.erase(dirty.begin() + static_cast<std::ptrdiff_t>(b));
                        merged = true;
                    }
                }
        }
        long long area = 0;
        for (const SDL_Rect& r : dirty) area += Area(r);
        // Partial drawing is used up to half the surface. With no change at all the list is empty
        // and the answer is still true, so the frame draws nothing.
        return area * 2 <= static_cast<long long>(outW) * outH;
    }

    void Snapshot(const DrawList& list, size_t count) {
        // The renderer may still hold queued commands; without the flush the kept copy would lack
        // them.
        SDL_RenderFlush(renderer);
        reuse.Snapshot(list, count, *surface);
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
        // Half a pixel of slack on each side allows for rounding in the layout. Any larger gap
        // would show old pixels if the clear were skipped.
        if (x0 > 0.5f || y0 > 0.5f || x1 < static_cast<float>(outW) - 0.5f || y1 < static_cast<float>(outH) - 0.5f) return false;
        // Whether the picture is opaque is known only from a raster in the cache. With no recent
        // entry the answer is false, and the frame is cleared as usual.
        const TextureEntry* e = textures.Recent(c.sprite, frame - 1);
        return e && e->opaque;
    }

    void Draw(const DrawList& list) {
        // The steps up to the swap depend on each other: the frame number and size come before
        // Prepare, which places things with them, and FindChanges needs the previous list still in
        // lastParts.
        ++frame;
        textures.SetFrame(frame);
        UpdateSize();
        Prepare(list);
        clearNow = list.clearColor;
        const bool partial = FindChanges();
        // From here on lastParts describes the current frame, index for index with list.commands,
        // and parts is only storage for the next one.
        lastParts.swap(parts);
        lastValid = surface != nullptr;
        lastClear = list.clearColor;
        lastCount = static_cast<int>(list.commands.size());
        if (partial) {
            drawnPixels = 0;
            for (const SDL_Rect& r : dirty) drawnPixels += Area(r);
            DrawChanged(list);
            if (frame % 60 == 0) Evict();
            return;
        }
        presentAll = true;
        drawnPixels = static_cast<long long>(outW) * outH;
        FrameReuse::Plan plan;
        // The plan says how many leading commands are already on the surface (start) and before
        // which one to take a new copy (snapshotAt). The callback refuses a start in which a
        // sprite has just gained or lost its exact size.
        if (surface) plan = reuse.Begin(list, *surface, [&](size_t n) { return !ExactChoiceChanges(n); });
        const size_t start = plan.start, snapshotAt = plan.snapshotAt;
        if (start == 0) {
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
            if (!CoveredByFirst(list)) {
                SDL_SetRenderDrawColor(renderer, ToByte(list.clearColor.r), ToByte(list.clearColor.g), ToByte(list.clearColor.b), 255);
                SDL_RenderClear(renderer);
            }
        }
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        for (size_t i = start; i < list.commands.size(); ++i) {
            // Taken before this command is drawn, so the copy holds exactly the commands ahead of
            // it. When the copy is to cover the whole list, the loop never reaches that index and
            // the line after it takes over.
            if (snapshotAt > 0 && i == snapshotAt) Snapshot(list, snapshotAt);
            DrawOne(list.commands[i], lastParts[i].exact);
        }
        if (snapshotAt > 0 && snapshotAt == list.commands.size()) Snapshot(list, snapshotAt);
        // Where the surface now differs from the kept start: under the commands drawn after it.
        if (start > 0 || snapshotAt > 0) {
            // The kept start covers everything before the larger of the two indices, so only boxes
            // from there on are reported as differing from it.
            for (size_t i = std::max(start, snapshotAt); i < lastParts.size(); ++i) {
                const SDL_Rect& b = lastParts[i].box;
                if (b.w > 0 && b.h > 0) reuse.Touched(b.x, b.y, b.x + b.w, b.y + b.h);
            }
        } else {
            reuse.TouchedAll();
        }
        SDL_RenderFlush(renderer);  // the surface must hold the whole frame before anyone reads it
        if (frame % 60 == 0) Evict();
    }

    // Only the changed rectangles: each cleared and drawn again from the first command that
    // touches it, clipped to it.
    void DrawChanged(const DrawList& list) {
        const Uint32 clearPixel = SDL_MapRGB(surface->format, ToByte(list.clearColor.r), ToByte(list.clearColor.g), ToByte(list.clearColor.b));
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        for (const SDL_Rect& r : dirty) {
            // Each rectangle is rebuilt from the bare clear colour, so every command overlapping
            // it must be drawn again, changed or not, and in list order.
            SDL_FillRect(surface, &r, clearPixel);
            reuse.Touched(r.x, r.y, r.x + r.w, r.y + r.h);
            // Both clips are needed: this one for direct blits, the next for the renderer. A
            // command reaching beyond the rectangle would otherwise blend a second time over
            // pixels that were not cleared.
            clip = r;
            SDL_RenderSetClipRect(renderer, &r);
            for (size_t i = 0; i < list.commands.size(); ++i)
                if (Overlap(lastParts[i].box, r)) DrawOne(list.commands[i], lastParts[i].exact);
            // The next rectangle's fill writes to the surface directly and the clip changes with
            // it, so the queue has to be drawn first.
            SDL_RenderFlush(renderer);
            // Collected until the next Present, so several draws in a row are all shown.
            unpresented.push_back(r);
        }
        SDL_RenderSetClipRect(renderer, nullptr);
        // Without this reset, the direct blits of the next full frame would be limited to the last
        // rectangle.
        clip = {0, 0, 1 << 30, 1 << 30};
        SDL_RenderFlush(renderer);
    }

    void DrawOne(const DrawCommand& c, bool exact) {
            switch (c.kind) {
                case DrawCommand::Kind::Sprite: {
                    if (!c.sprite) break;
                    float pxW = 0, pxH = 0;
                    // Called only for the sizes; whether the exact raster is used was settled in
                    // Prepare, so that the comparison of parts and the drawing agree.
                    ExactCandidate(c, pxW, pxH);
                    if (exact && DrawExact(c, pxW, pxH)) break;
                    TextureEntry* e = textures.For(*c.sprite, pxW, pxH);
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
                    if (SDL_Texture* d = textures.Dot()) {
                        if (SDL_Surface* dotPixels = textures.DotPixels()) {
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

    void Present() {
        if (!window) {
            unpresented.clear();
            return;
        }
        SDL_Surface* target = SDL_GetWindowSurface(window);
        // If the window has no surface at the moment, the pending rectangles are kept for a later
        // call.
        if (!target) return;
        if (target != shownOn || target->w != surface->w || target->h != surface->h) presentAll = true;
        shownOn = target;
        if (presentAll) {
            SDL_BlitSurface(surface, nullptr, target, nullptr);
            SDL_UpdateWindowSurface(window);
        } else if (!unpresented.empty()) {
            // SDL writes the clipped result into the destination rectangle, so a copy is passed
            // and the stored list stays intact for the update call.
            for (SDL_Rect r : unpresented) {
                SDL_Rect to = r;
                SDL_BlitSurface(surface, &r, target, &to);
            }
            SDL_UpdateWindowSurfaceRects(window, unpresented.data(), static_cast<int>(unpresented.size()));
        }
        unpresented.clear();
        presentAll = false;
    }
};

namespace {
void InitLibraries() {
    // Runs once per process. A failed font start is logged and not tried again, and drawing goes
    // on without it.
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
    // This renderer draws into the surface's own memory, which lets direct blits and SDL calls
    // mix. If it cannot be made, the destructor of impl frees the surface.
    impl->renderer = SDL_CreateSoftwareRenderer(impl->surface);
    if (!impl->renderer) {
        Log::Error(std::string("Software renderer failed: ") + SDL_GetError());
        return nullptr;
    }
    impl->Attach();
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
        // The window is attached only after the surface backend exists. The local impl is dropped
        // with nothing to free but its caches, and vsync has no effect on this path.
        auto backend = CreateOffscreen(w, h);
        if (backend) backend->impl_->window = impl->window;
        return backend;
    }
    const Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    impl->renderer = SDL_CreateRenderer(impl->window, -1, flags);
    // The fallback still belongs to the window and has no surface, so frames are drawn whole and
    // shown by SDL's own present.
    if (!impl->renderer) impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE);
    if (!impl->renderer) {
        Log::Error(std::string("Renderer failed: ") + SDL_GetError());
        return nullptr;
    }
    impl->Attach();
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
    // Applies only to backends with a surface, since a window's renderer follows its window by
    // itself. An unchanged size returns early and keeps the caches.
    if (!impl_->surface || (impl_->surface->w == width && impl_->surface->h == height)) return;
    // Textures belong to the renderer: a new surface needs a new renderer and fresh textures.
    impl_->DropTextures();
    // The new surface is blank, so the next frame must not be compared with the old list, and the
    // window needs a full copy.
    impl_->lastValid = false;
    impl_->presentAll = true;
    SDL_DestroyRenderer(impl_->renderer);
    SDL_FreeSurface(impl_->surface);
    impl_->surface = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32, SDL_PIXELFORMAT_ARGB8888);
    impl_->renderer = SDL_CreateSoftwareRenderer(impl_->surface);
    impl_->Attach();
    impl_->UpdateSize();
}

void RenderBackend::Draw(const DrawList& list) { impl_->Draw(list); }

void RenderBackend::Present() {
    if (!impl_->surface) {
        SDL_RenderPresent(impl_->renderer);
        return;
    }
    if (!impl_->window) return;
    impl_->Present();
}

// Draws nothing itself: it makes the next Draw skip the comparison and the next Present copy the
// whole surface.
void RenderBackend::Repaint() {
    impl_->presentAll = true;
    impl_->lastValid = false;
}

void RenderBackend::FollowWindow() {
    if (!impl_->surface || !impl_->window) return;
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(impl_->window, &w, &h);
    // A window may report a size of zero, for instance while minimised; the present surface is
    // then kept.
    if (w > 0 && h > 0) Resize(w, h);
}

PixelImage RenderBackend::ReadPixels() const {
    PixelImage img;
    impl_->UpdateSize();
    img.width = impl_->outW;
    img.height = impl_->outH;
    img.pixels.resize(static_cast<size_t>(img.width) * static_cast<size_t>(img.height));
    if (impl_->surface) {
        // RGBA32 means the bytes lie in the order r, g, b, a, as in Rgba. The source may have
        // padding after each row, so its pitch is passed, while the target rows are tightly
        // packed.
        SDL_ConvertPixels(img.width, img.height, impl_->surface->format->format, impl_->surface->pixels,
                          impl_->surface->pitch, SDL_PIXELFORMAT_RGBA32, img.pixels.data(), img.width * 4);
    } else {
        // SDL treats the back buffer as invalid after a present, so on this path the pixels have
        // to be read between Draw and Present.
        SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, img.pixels.data(), img.width * 4);
    }
    return img;
}

bool RenderBackend::SavePNG(const std::string& path) const { return ReadPixels().SavePNG(path); }

void RenderBackend::SetReuseFrameStart(bool on) {
    // Also governs partial frames, since FindChanges asks for the same switch.
    impl_->reuse.SetEnabled(on);
}

int RenderBackend::lastCommandCount() const { return impl_->lastCount; }
long long RenderBackend::lastDrawnPixels() const { return impl_->drawnPixels; }
int RenderBackend::textureCount() const { return impl_->textures.count() + impl_->texts.count(); }
std::int64_t RenderBackend::picturesMade() const { return impl_->textures.made(); }

std::string RenderBackend::FontPath(bool bold) { return Fonts::Path(bold); }

// --- Sprite ---

void Sprite::SetPixels(std::shared_ptr<const PixelImage> image) {
    // One counter serves all sprites and is never reset, so each call gives a new version and the
    // parts showing the sprite compare as changed. It starts at 1 because Prepare uses 0 for
    // commands without a sprite.
    static std::atomic<std::uint64_t> nextVersion{1};
    pixels = std::move(image);
    pixelsVersion = nextVersion.fetch_add(1);
    // Passing null removes the pixels but leaves the sprite's last width and height in place.
    if (pixels) {
        width = static_cast<float>(pixels->width);
        height = static_cast<float>(pixels->height);
    }
}

// --- PixelImage ---

int Rgba::DistanceTo(Color c) const {
    // The largest difference counts, not the sum: 10, 3 and 7 give 10.
    return std::max({std::abs(r - ToByte(c.r)), std::abs(g - ToByte(c.g)), std::abs(b - ToByte(c.b))});
}

Rgba PixelImage::AtScreen(Vec2 p) const {
    const int x = std::clamp(static_cast<int>(p.x), 0, width - 1);
    // In a picture 100 high, y 0 at the bottom is row 99, and points outside take the nearest edge
    // pixel. The picture must not be empty, as the clamp would have no valid range.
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
    // The surface only borrows the pixels, so freeing it leaves the vector untouched. The
    // const_cast is there because SDL asks for a writable pointer; saving only reads from it.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Rgba*>(pixels.data()), width, height, 32, width * 4,
                                                        SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    if (!ok) Log::Error("Screenshot could not be written: " + path);
    return ok;
}

}  // namespace engine
