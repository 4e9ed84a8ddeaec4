/*
 * Supplies the image for a sprite at a drawn size, either as a renderer texture or, in memory, as
 * ARGB texels. For reduces the request to a key of sprite, size bucket and flip; a miss loads or
 * rasterises the picture, mirrors it, converts it and stores it. SetFrame must run before the
 * frame's draws, because the current frame number stamps each use, and both StableSize and Evict
 * judge by those stamps. The cache owns its textures and surfaces, and entry pointers hold until
 * Evict or Drop removes them.
 */
#include "engine/render/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#ifndef __EMSCRIPTEN__
#include <malloc.h>
#endif

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/SoftwareRaster.h"

namespace engine {

namespace {

// Size steps per octave for pictures rasterised at their drawn size: a texture is at most 9%
// larger than it is drawn, so nearest sampling stays clean.
constexpr int kSteps = 8;

bool EndsWith(const std::string& s, const char* suffix) {
    const size_t n = std::char_traits<char>::length(suffix);
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

// Borrows the surface's pixels, so it must not outlive the surface. Dividing the byte pitch by 4
// holds for 32-bit formats only.
raster::Image View(const SDL_Surface& s) { return {static_cast<const std::uint32_t*>(s.pixels), s.w, s.h, s.pitch / 4}; }

}  // namespace

SDL_Texture* TextureCache::MakeTexture(SDL_Surface* s) const {
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
    if (t) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    }
    return t;
}

// Each document is read once and kept, so new sizes need no file access. An unreadable file is
// kept as an empty string, which then fails to load in For.
const std::string& TextureCache::Source(const std::string& file) {
    auto it = sources_.find(file);
    if (it != sources_.end()) return it->second;
    std::ifstream in(file, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return sources_[file] = ss.str();
}

// Clearing the pointers makes a second call harmless, as does a newly made, empty entry.
void TextureCache::Free(Entry& e) {
    if (e.texture) SDL_DestroyTexture(e.texture);
    if (e.pixels) SDL_FreeSurface(e.pixels);
    e.texture = nullptr;
    e.pixels = nullptr;
}

int TextureCache::SizeStep(float spriteW, float spriteH, float pxW, float pxH, float capW, float capH) {
    // The axis that needs the larger scale decides. A 100 x 100 sprite drawn 150 x 120 gives k =
    // 1.5; log2(1.5) * 8 is about 4.68, so step 5, a scale of about 1.54 and a raster 154 pixels
    // wide.
    const float k = std::max({pxW / std::max(1.f, spriteW), pxH / std::max(1.f, spriteH), 1e-3f});
    // The small subtraction keeps rounding noise from pushing a size that sits on a rung to the
    // next one: k = 2 stays at step 8. The clamp allows scales from 1/1024 to 16.
    const int step = std::clamp(static_cast<int>(std::ceil(std::log2(k) * kSteps - 1e-3f)), -10 * kSteps, 4 * kSteps);
    // Taking the larger of the two screen ratios lets a picture exceed the cap along one axis but
    // not both. Rounding down afterwards keeps the rung below the limit.
    const float kMax = std::min(4096.f / std::max(spriteW, spriteH), std::max(capW / spriteW, capH / spriteH));
    return std::min(step, static_cast<int>(std::floor(std::log2(kMax) * kSteps)));
}

TextureCache::Entry* TextureCache::For(const Sprite& s, float pxW, float pxH, int flip, bool exact) {
    const bool svg = EndsWith(s.file, ".svg");
    int bucket = 0;
    int exactW = 0, exactH = 0;
    // Nothing needs more pixels than the screen has: a picture drawn larger (a full-screen
    // veil with margins) is rasterised at screen size and stretched.
    const float capW = 1.1f * static_cast<float>(std::max(1, outW_)), capH = 1.1f * static_cast<float>(std::max(1, outH_));
    if (exact && (pxW > capW || pxH > capH)) exact = false;
    if (svg && exact) {
        exactW = std::clamp(static_cast<int>(std::lround(pxW)), 1, 4096);
        exactH = std::clamp(static_cast<int>(std::lround(pxH)), 1, 4096);
        // Sides of at most 4096 fit below the factor 8192, so each size has its own number: 200 x
        // 100 gives 1001638500. The offset keeps these clear of the ladder's small steps, and the
        // largest sum still fits an int.
        bucket = 1000000000 + exactW * 8192 + exactH;
    } else if (svg) {
        bucket = SizeStep(s.width, s.height, pxW, pxH, capW, capH);
    }
    // Pictures that are not SVGs keep bucket 0, one entry per flip at any drawn size. The key
    // holds only the sprite's address, so file and version are compared as well: a sprite whose
    // picture changed misses and gets its entry replaced below.
    const auto key = std::make_tuple(&s, bucket, flip);
    if (auto it = textures_.find(key);
        it != textures_.end() && it->second.file == s.file && it->second.pixelsVersion == s.pixelsVersion) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    if (!s.pixels && failed_.contains(s.file)) return nullptr;
    SDL_Surface* img = nullptr;
    if (s.pixels) {
        // A picture in memory (a download, a video frame): a copy, since mirroring writes to it.
        const PixelImage& p = *s.pixels;
        // The conversion reads width * height pixels, so a buffer of any other length is refused
        // first.
        if (p.width <= 0 || p.height <= 0 || p.pixels.size() != static_cast<size_t>(p.width) * static_cast<size_t>(p.height))
            return nullptr;
        img = SDL_CreateRGBSurfaceWithFormat(0, p.width, p.height, 32, SDL_PIXELFORMAT_RGBA32);
        if (img)
            SDL_ConvertPixels(p.width, p.height, SDL_PIXELFORMAT_RGBA32, p.pixels.data(), p.width * 4, SDL_PIXELFORMAT_RGBA32,
                              img->pixels, img->pitch);
        if (!img) return nullptr;
    } else if (svg) {
        // Turns the step back into a scale: 5 gives 2^(5/8), about 1.54. An exact raster ignores k
        // and uses its own sides.
        float k = std::exp2(static_cast<float>(bucket) / static_cast<float>(kSteps));
        k = std::min(k, 4096.f / std::max(s.width, s.height));
        const int w = exactW > 0 ? exactW : std::max(1, static_cast<int>(std::lround(s.width * k)));
        const int h = exactH > 0 ? exactH : std::max(1, static_cast<int>(std::lround(s.height * k)));
        const std::string& doc = Source(s.file);
        // The stream reads the document in place, so the string must outlive it; sources_ holds
        // it.
        if (SDL_RWops* rw = SDL_RWFromConstMem(doc.data(), static_cast<int>(doc.size()))) {
            img = IMG_LoadSizedSVG_RW(rw, w, h);
            SDL_RWclose(rw);
        }
    } else {
        img = IMG_Load(s.file.c_str());
    }
    if (!img) {
        Log::Error("Image could not be read: " + s.file + " (" + IMG_GetError() + ")");
        // Drop does not clear this mark, so the file is not tried again during the cache's life.
        failed_[s.file] = true;
        return nullptr;
    }
    // Mirroring comes before the texture or texels are made, so both already hold the flipped
    // picture.
    if (flip && SDL_LockSurface(img) == 0) {
        raster::Mirror(static_cast<std::uint8_t*>(img->pixels), img->w, img->h, img->pitch, img->format->BytesPerPixel,
                       (flip & kFlipH) != 0, (flip & kFlipV) != 0);
        SDL_UnlockSurface(img);
    }
    Entry e;
    // In memory our own rasteriser draws from the texels; the renderer's copy would be unused.
    if (!inMemory_) e.texture = MakeTexture(img);
    e.w = img->w;
    e.h = img->h;
    e.file = s.file;
    e.pixelsVersion = s.pixelsVersion;
    e.lastUsed = frame_;
    if (inMemory_) {
        // The rasteriser reads 32-bit ARGB words, hence the conversion from whatever format the
        // loader gave.
        e.pixels = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_ARGB8888, 0);
        if (e.pixels) e.opaque = raster::AllOpaque(View(*e.pixels));
    }
    SDL_FreeSurface(img);
    if (!e.texture && !e.pixels) return nullptr;
    ++made_;
    // The slot may still hold the outdated raster of a changed sprite, which must be freed before
    // it is overwritten. The plain copy hands ownership of the new pointers to the slot.
    auto& slot = textures_[key];
    Free(slot);
    slot = e;
    return &slot;
}

// Sizes are compared in whole pixels, and several draws in one frame count once. The third counted
// frame at one size returns true; a frame without a draw does not reset the count.
bool TextureCache::StableSize(const Sprite* s, float pxW, float pxH) {
    const int w = static_cast<int>(std::lround(pxW)), h = static_cast<int>(std::lround(pxH));
    SizeHistory& hst = sizes_[s];
    if (hst.w == w && hst.h == h) {
        if (hst.last != frame_) {
            ++hst.frames;
            hst.last = frame_;
        }
    } else if (hst.last == frame_) {
        // The recorded size stays, so later frames at that size count up from -1000, while another
        // size in a later frame starts again at 1.
        hst.frames = -1000;  // drawn at two sizes in one frame: not a candidate this frame
    } else {
        hst = {w, h, 1, frame_};
    }
    return hst.frames >= 3;
}

// The result can be negative after a frame with two sizes.
int TextureCache::StableFrames(const Sprite* s) const {
    auto it = sizes_.find(s);
    return it == sizes_.end() ? 0 : it->second.frames;
}

// Returns the first match in key order, so the lowest size bucket, not the latest drawn.
const TextureCache::Entry* TextureCache::Recent(const Sprite* s, std::int64_t since) const {
    for (const auto& [key, e] : textures_)
        if (std::get<0>(key) == s && e.lastUsed >= since) return &e;
    return nullptr;
}

SDL_Texture* TextureCache::Dot() {
    if (dot_) return dot_;
    const int n = 64;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    auto* px = static_cast<std::uint8_t*>(s->pixels);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Pixel centres are mapped to -1..1, so the dot is symmetric about the middle of the
            // image.
            const float dx = (static_cast<float>(x) + 0.5f) / n * 2 - 1, dy = (static_cast<float>(y) + 0.5f) / n * 2 - 1;
            const float d = std::sqrt(dx * dx + dy * dy);
            // Opaque out to two thirds of the radius, then fading to nothing at the edge: d = 0.75
            // gives 0.75, stored as 191.
            const float a = std::clamp((1 - d) * 3.f, 0.f, 1.f);
            std::uint8_t* p = px + y * s->pitch + x * 4;
            p[0] = p[1] = p[2] = 255;
            p[3] = raster::ToByte(a);
        }
    dot_ = MakeTexture(s);
    // DotPixels stays null until this has run in memory mode.
    if (inMemory_ && !dotPixels_) dotPixels_ = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    return dot_;
}

std::size_t TextureCache::bytes() const {
    std::size_t total = 0;
    for (const auto& [key, e] : textures_) total += static_cast<size_t>(e.w) * static_cast<size_t>(e.h) * 4;
    return total;
}

void TextureCache::Evict(std::int64_t old, const std::function<bool(const Sprite*)>& keep, std::size_t idleBytes,
                         std::size_t totalBytes) {
    // Size histories go by age alone, outside both byte budgets.
    std::erase_if(sizes_, [&](const auto& kv) { return kv.second.last < old && !keep(kv.first); });
    auto bytes = [](const Entry& e) { return static_cast<size_t>(e.w) * static_cast<size_t>(e.h) * 4; };
    // The least recently drawn go first (ties: larger first, they free more).
    auto older = [&](const auto& a, const auto& b) {
        if (a->second.lastUsed != b->second.lastUsed) return a->second.lastUsed < b->second.lastUsed;
        return bytes(a->second) > bytes(b->second);
    };
    size_t freed = 0;
    // Erasing from a std::map invalidates only the erased iterator, so the others collected in the
    // lists stay usable.
    auto drop = [&](decltype(textures_)::iterator it) {
        freed += bytes(it->second);
        Free(it->second);
        textures_.erase(it);
    };
    std::vector<decltype(textures_)::iterator> idle;
    size_t idleTotal = 0, total = 0;
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        total += bytes(it->second);
        if (it->second.lastUsed < old && !keep(std::get<0>(it->first))) {
            idle.push_back(it);
            idleTotal += bytes(it->second);
        }
    }
    if (idleTotal > idleBytes) {
        std::sort(idle.begin(), idle.end(), older);
        // With a budget of 10 MB and idle rasters of 6, 5 and 3 MB, oldest first, dropping the
        // first leaves 8 MB and the loop stops.
        for (auto it : idle) {
            if (idleTotal <= idleBytes) break;
            idleTotal -= bytes(it->second);
            total -= bytes(it->second);
            drop(it);
        }
    }
    // The entries are scanned afresh because the first pass may have erased some. What was drawn
    // this frame is not listed, so the total can stay above the budget.
    if (total > totalBytes) {
        // Over the whole budget: what is off screen goes next, however recently drawn.
        std::vector<decltype(textures_)::iterator> spare;
        for (auto it = textures_.begin(); it != textures_.end(); ++it)
            if (it->second.lastUsed < frame_ && !keep(std::get<0>(it->first))) spare.push_back(it);
        std::sort(spare.begin(), spare.end(), older);
        for (auto it : spare) {
            if (total <= totalBytes) break;
            total -= bytes(it->second);
            drop(it);
        }
    }
    // Large pictures leave large holes; give them back to the system.
#ifndef __EMSCRIPTEN__
    if (freed > (4u << 20)) malloc_trim(0);
#else
    (void)freed;  // the page's heap never shrinks anyway
#endif
}

// SVG documents, failure marks and size histories survive, so pictures are rasterised again
// without rereading their SVG files. Textures must go while their renderer still exists.
void TextureCache::Drop() {
    for (auto& [k, e] : textures_) Free(e);
    textures_.clear();
    if (dot_) SDL_DestroyTexture(dot_);
    dot_ = nullptr;
    if (dotPixels_) SDL_FreeSurface(dotPixels_);
    dotPixels_ = nullptr;
}

}  // namespace engine
