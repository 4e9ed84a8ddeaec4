/*
 * Turns strings into textures and measures them, both through one set of fonts opened on demand by
 * pixel size and weight. A draw looks its key up and, on a miss, goes from font to surface to
 * texture; measuring stores no image. Entry pointers point into the map, so they hold until Evict
 * or Drop removes the entry.
 */
#include "engine/render/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/render/Fonts.h"

namespace engine {

TTF_Font* TextCache::Font(int px, bool bold) {
    const auto key = std::make_pair(px, bold);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* f = nullptr;
    const std::string path = Fonts::Path(bold);
    if (!path.empty()) f = TTF_OpenFont(path.c_str(), px);
    // Without a usable bold file the regular one is opened and emboldened by the library.
    if (!f && bold && !Fonts::Path(false).empty()) {
        f = TTF_OpenFont(Fonts::Path(false).c_str(), px);
        if (f) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    }
    // A null is stored too, so a font that failed to open is not tried again until Close.
    fonts_[key] = f;
    return f;
}

TextCache::Entry* TextCache::For(const Key& key, std::int64_t frame) {
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.lastUsed = frame;
        return &it->second;
    }
    TTF_Font* font = Font(key.px, key.bold);
    if (!font) return nullptr;
    // Alignment is state of the font, which texts of every column share, so it is set before each
    // rendering.
    TTF_SetFontWrappedAlign(font, key.column == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                  : key.column == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                                    : TTF_WRAPPED_ALIGN_RIGHT);
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* s = key.wrap > 0 ? TTF_RenderUTF8_Blended_Wrapped(font, key.text.c_str(), white, static_cast<Uint32>(key.wrap))
                                  : TTF_RenderUTF8_Blended(font, key.text.c_str(), white);
    if (!s) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
    // The size is copied before the surface is freed, and the texture is checked after, so both
    // outcomes free the surface.
    const Entry made{t, s->w, s->h, frame};
    SDL_FreeSurface(s);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return &(texts_[key] = made);
}

bool TextCache::MeasureLine(const std::string& text, int px, bool bold, int& w, int& h) {
    if (!TTF_WasInit() && TTF_Init() != 0) return false;
    TTF_Font* font = Font(px, bold);
    return font && TTF_SizeUTF8(font, text.c_str(), &w, &h) == 0;
}

bool TextCache::MeasureWrapped(const std::string& text, int px, bool bold, int wrap, int& w, int& h) {
    if (wrap <= 0) return MeasureLine(text, px, bold, w, h);
    if (!TTF_WasInit() && TTF_Init() != 0) return false;
    TTF_Font* font = Font(px, bold);
    if (!font) return false;
    // Rendering the text and discarding the image gives the very size For would get.
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(wrap));
    if (!s) return false;
    w = s->w;
    h = s->h;
    SDL_FreeSurface(s);
    return true;
}

void TextCache::Evict(std::int64_t old) {
    // An entry last used exactly at `old` stays.
    std::erase_if(texts_, [&](auto& kv) {
        if (kv.second.lastUsed >= old) return false;
        SDL_DestroyTexture(kv.second.texture);
        return true;
    });
}

// Call this while the renderer still exists: SDL destroys a renderer's textures along with it.
void TextCache::Drop() {
    for (auto& [k, e] : texts_) SDL_DestroyTexture(e.texture);
    texts_.clear();
}

// The destructor only drops images; fonts are released here, which must happen before the font
// library shuts down.
void TextCache::Close() {
    Drop();
    for (auto& [k, f] : fonts_)
        if (f) TTF_CloseFont(f);
    fonts_.clear();
}

}  // namespace engine
