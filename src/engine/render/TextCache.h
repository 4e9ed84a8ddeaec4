#pragma once
// Text images: each distinct text (with its size, weight, wrap width and alignment) rendered
// once through the font library and kept as a white texture, tinted when drawn. Texts not
// drawn for a while are evicted.
#include <cstdint>
#include <compare>
#include <map>
#include <string>
#include <tuple>

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine {

class TextCache {
public:
    struct Entry {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        std::int64_t lastUsed = 0;
    };
    /// Column of the alignment: 0 left, 1 centre, 2 right.
    struct Key {
        std::string text;
        int px = 0;
        bool bold = false;
        int wrap = 0;  // 0: one line
        int column = 0;
        // Spelled out: the web build's library has no <=> for std::string, only < and ==.
        std::strong_ordering operator<=>(const Key&) const = default;
    };

    ~TextCache() { Drop(); }
    void Attach(SDL_Renderer* renderer) { renderer_ = renderer; }

    /// The text's image, made on first use; null without a font or when rendering fails.
    Entry* For(const Key& key, std::int64_t frame);
    /// The size in pixels of `text` set on one line; false without a font.
    bool MeasureLine(const std::string& text, int px, bool bold, int& w, int& h);
    /// The size in pixels of the image `text` is drawn as when it breaks at `wrap` pixels (0:
    /// one line), as a label draws it; false without a font.
    bool MeasureWrapped(const std::string& text, int px, bool bold, int wrap, int& w, int& h);
    /// Drops texts not drawn since `old`.
    void Evict(std::int64_t old);
    /// Frees the images (a new renderer needs fresh textures); fonts stay open.
    void Drop();
    /// Closes the fonts too.
    void Close();
    int count() const { return static_cast<int>(texts_.size()); }

private:
    TTF_Font* Font(int px, bool bold);

    SDL_Renderer* renderer_ = nullptr;
    std::map<Key, Entry> texts_;
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
};

}  // namespace engine
