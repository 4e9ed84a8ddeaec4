#pragma once
// Pictures as the renderer draws them: SVGs rasterised at the size they are drawn (rounded up
// to a fixed ladder of 1/8 octave steps, or exactly once a sprite keeps one size), PNGs as they
// are, mirrored copies for mirrored draws. The raster of a draw follows from the drawn size
// alone, never from which rasters happen to exist. In memory the cache keeps the texels our own
// rasteriser reads; with a graphics driver it keeps the driver's textures. Entries not drawn
// for a while stay as long as they fit a budget, so a picture that scales the same way again
// (a bird flying off, a particle growing) finds its rasters still there.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>

#include "engine/render/Sprite.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class TextureCache {
public:
    struct Entry {
        SDL_Texture* texture = nullptr;
        SDL_Surface* pixels = nullptr;  // in memory only: the texels our rasteriser reads
        bool opaque = false;            // every texel opaque: copied without blending
        int w = 0, h = 0;
        std::string file;
        std::uint64_t pixelsVersion = 0;
        std::int64_t lastUsed = 0;
    };
    static constexpr int kFlipH = 1, kFlipV = 2;  // SDL's flip flags

    ~TextureCache() { Drop(); }

    /// The renderer textures are made for; inMemory: keep texels instead of textures.
    void Attach(SDL_Renderer* renderer, bool inMemory) {
        renderer_ = renderer;
        inMemory_ = inMemory;
    }
    /// The output size caps rasters (nothing needs more pixels than the screen has).
    void SetOutputSize(int w, int h) {
        outW_ = w;
        outH_ = h;
    }
    void SetFrame(std::int64_t frame) { frame_ = frame; }

    /// The sprite drawn pxW x pxH pixels, mirrored by `flip`; exact: rasterised at that very
    /// size (so an upright draw is a plain copy). Null when the picture cannot be read (logged
    /// once per file).
    Entry* For(const Sprite& s, float pxW, float pxH, int flip = 0, bool exact = false);
    /// Notes the size a sprite is drawn at this frame; true once it kept one size for a few
    /// frames running (it then earns an exact raster).
    bool StableSize(const Sprite* s, float pxW, float pxH);
    /// Frames the sprite kept its size (0 when unknown).
    int StableFrames(const Sprite* s) const;
    /// The entry of a sprite drawn since `since`, if any.
    const Entry* Recent(const Sprite* s, std::int64_t since) const;
    /// The soft round dot of particles (64 x 64, white); its texels in memory.
    SDL_Texture* Dot();
    SDL_Surface* DotPixels() const { return dotPixels_; }

    /// Of what was not drawn since `old` (sprites `keep` asks to keep aside), keeps the most
    /// recently drawn up to `idleBytes` of pixels and drops the rest. Then, while all rasters
    /// together hold more than `totalBytes`, drops the least recently drawn of those `keep`
    /// does not ask for: what is on screen stays, whatever the budget.
    void Evict(std::int64_t old, const std::function<bool(const Sprite*)>& keep, std::size_t idleBytes,
               std::size_t totalBytes = static_cast<std::size_t>(-1));
    /// Bytes of pixels held by every raster.
    std::size_t bytes() const;
    /// Frees everything (a new renderer needs fresh textures).
    void Drop();
    int count() const { return static_cast<int>(textures_.size()); }
    /// Pictures read or rasterised so far (every miss that made an entry).
    std::int64_t made() const { return made_; }
    /// The size step an SVG drawn pxW x pxH gets when not exact: the smallest rung of the
    /// ladder (1/8 octave of the picture's own size) at least that large, capped at 4096
    /// pixels and at the screen (`capW` x `capH`).
    static int SizeStep(float spriteW, float spriteH, float pxW, float pxH, float capW, float capH);

private:
    SDL_Texture* MakeTexture(SDL_Surface* s) const;
    const std::string& Source(const std::string& file);
    static void Free(Entry& e);

    struct SizeHistory {
        int w = 0, h = 0, frames = 0;
        std::int64_t last = -1;
    };
    SDL_Renderer* renderer_ = nullptr;
    bool inMemory_ = false;
    int outW_ = 0, outH_ = 0;
    std::int64_t frame_ = 0;
    std::int64_t made_ = 0;
    // Keyed by sprite, size step and mirroring: the software renderer mirrors slowly, so
    // mirrored sprites get textures of their own.
    std::map<std::tuple<const Sprite*, int, int>, Entry> textures_;
    std::unordered_map<std::string, std::string> sources_;  // SVG documents by file
    std::map<std::string, bool> failed_;                    // files that would not load
    std::unordered_map<const Sprite*, SizeHistory> sizes_;
    SDL_Texture* dot_ = nullptr;
    SDL_Surface* dotPixels_ = nullptr;
};

}  // namespace engine
