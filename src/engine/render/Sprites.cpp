/*
 * Turns resource paths into shared Sprite records without decoding a picture. A load asks the
 * cache first, then looks for a file, reads the size from its first bytes and only then stores the
 * sprite, so a cached one already has its size. The two size readers change a field only on a
 * usable value; otherwise the defaults of Sprite stand.
 */
#include "engine/render/Sprites.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
// Reads width/height (else the viewBox) from an SVG's root element.
void ReadSvgSize(const fs::path& file, Sprite& s) {
    std::ifstream in(file);
    // Only the first 4096 bytes are searched; the resize below keeps a short file from ending in
    // zero bytes.
    std::string head(4096, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(in.gcount()));
    // Only the <svg> tag itself counts: inner shapes have widths of their own.
    if (const auto open = head.find("<svg"); open != std::string::npos) {
        const auto close = head.find('>', open);
        std::string tag(1, ' ');
        tag.append(head, open + 4, close == std::string::npos ? std::string::npos : close - open - 4);
        head.swap(tag);
        for (char& ch : head)
            if (ch == '\n' || ch == '\t' || ch == '\r') ch = ' ';
    }
    // The space before the name keeps "width" from matching inside "stroke-width". A missing
    // attribute gives 0, and strtof stops at a unit, so "64px" gives 64.
    auto attr = [&](const char* name) -> float {
        const std::string key = std::string(" ") + name + "=\"";
        const auto at = head.find(key);
        if (at == std::string::npos) return 0;
        return std::strtof(head.c_str() + at + key.size(), nullptr);
    };
    if (float w = attr("width"); w > 0) s.width = w;
    if (float h = attr("height"); h > 0) s.height = h;
    // Nine-slice borders of interface pieces: data-border="left bottom right top" in pixels.
    if (const auto at = head.find(" data-border=\""); at != std::string::npos) {
        // All four numbers must parse and be non-negative, else the border stays as it was; 14 is
        // the length of the searched key.
        float b[4] = {0, 0, 0, 0};
        const char* p = head.c_str() + at + 14;
        bool ok = true;
        for (float& v : b) {
            char* end = nullptr;
            v = std::strtof(p, &end);
            if (end == p || v < 0) ok = false;
            if (!ok) break;
            p = end;
            while (*p == ',' || *p == ' ') ++p;
        }
        if (ok) s.border = {b[0], b[1], b[2], b[3]};
    }
    // Both are needed: a width of 50 with no height and a viewBox of "0 0 24 32" ends as 24 x 32.
    if (attr("width") > 0 && attr("height") > 0) return;
    // No explicit size: the viewBox gives it.
    const std::string key = " viewBox=\"";
    if (const auto at = head.find(key); at != std::string::npos) {
        float box[4] = {0, 0, 0, 0};
        const char* p = head.c_str() + at + key.size();
        for (float& v : box) {
            char* end = nullptr;
            v = std::strtof(p, &end);
            if (end == p) return;
            p = end;
            while (*p == ',' || *p == ' ') ++p;
        }
        if (box[2] > 0 && box[3] > 0) {
            s.width = box[2];
            s.height = box[3];
        }
    }
}

// A PNG's size is in its header chunk: bytes 16..23, big-endian.
void ReadPngSize(const fs::path& file, Sprite& s) {
    std::ifstream in(file, std::ios::binary);
    unsigned char head[24] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    if (in.gcount() != sizeof head || head[1] != 'P' || head[2] != 'N' || head[3] != 'G') return;
    auto be = [&](int at) {
        // Bytes 0, 0, 1, 0 give 256. The unsigned casts keep a high byte of 128 or more from
        // overflowing int when shifted by 24.
        return static_cast<float>((std::uint32_t(head[at]) << 24) | (std::uint32_t(head[at + 1]) << 16) |
                                  (std::uint32_t(head[at + 2]) << 8) | std::uint32_t(head[at + 3]));
    };
    if (be(16) > 0 && be(20) > 0) {
        s.width = be(16);
        s.height = be(20);
    }
}

ResourceCache<Sprite>& cache() {
    static ResourceCache<Sprite> sprites;
    return sprites;
}
}  // namespace

std::shared_ptr<Sprite> Sprites::Load(const std::string& path) {
    if (auto cached = cache().Find(path)) return cached;
    auto file = Resources::Find(path, {".svg", ".png", ""});
    if (!file) {
        // A miss is not cached, so a later call searches again and finds a file added since.
        Log::Error("Sprite not found: " + path);
        return nullptr;
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->path = path;
    sprite->file = file->string();
    // A file with another extension, found by the path as given, keeps the default size.
    if (file->extension() == ".svg") ReadSvgSize(*file, *sprite);
    else if (file->extension() == ".png") ReadPngSize(*file, *sprite);
    cache().Put(path, sprite);
    return sprite;
}

}  // namespace engine
