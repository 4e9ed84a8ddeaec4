/*
 * Turns extensionless resource paths into files under one root folder and loads them as text,
 * JSON, sprites or sound clips. Find does the path lookup for every loader. Sprites and clips are
 * cached by the path that was asked for, so repeated loads share one object, while text and JSON
 * are read afresh on each call. Sprites and clips made from files record the file and some
 * metadata here; their pixels and samples are not read. All state sits in one function-local
 * static that is built on first use.
 */
#include "engine/core/Resources.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
struct ResourceState {
    fs::path root;
    bool rootSet = false;
    std::map<std::string, std::shared_ptr<Sprite>> sprites;
    std::map<std::string, std::shared_ptr<AudioClip>> clips;
    // Kept apart from clips, so neither a root change nor UnloadUnusedAssets drops a registered
    // clip.
    std::map<std::string, std::shared_ptr<AudioClip>> registeredClips;
    std::function<std::shared_ptr<AudioClip>(const std::string&)> clipProvider;
};
ResourceState& state() {
    static ResourceState s;
    return s;
}
}  // namespace

void Resources::SetRoot(const fs::path& root) {
    state().root = root;
    state().rootSet = true;
    // Cached assets name files under the old root, so they must be looked up again. Holders of the
    // old ones keep them alive through their own pointers.
    state().sprites.clear();
    state().clips.clear();
}

fs::path Resources::DefaultRoot() {
    // The error_code overloads report failure through ec instead of throwing, so an unreadable
    // link just falls through to the environment variable.
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const fs::path beside = exe.parent_path() / "assets";
        if (fs::is_directory(beside, ec)) return beside;
#ifdef ROOST_INSTALLED_ASSETS
        // An installed copy keeps its resources under the data folder of its prefix.
        const fs::path installed = exe.parent_path() / ROOST_INSTALLED_ASSETS;
        if (fs::is_directory(installed, ec)) return installed.lexically_normal();
#endif
    }
    if (const char* env = std::getenv("ROOST_ASSETS"); env && *env) return env;
    return "assets";
}

const fs::path& Resources::root() {
    // The default is worked out on first use, unless SetRoot has been called before.
    if (!state().rootSet) SetRoot(DefaultRoot());
    return state().root;
}

std::optional<fs::path> Resources::Find(const std::string& path, std::initializer_list<const char*> extensions) {
    if (path.empty() || path.find("..") != std::string::npos) return std::nullopt;  // stay inside assets/
    std::error_code ec;
    // Order decides which file wins: for "ui/Star" with .svg, .png and "", ui/Star.svg hides
    // ui/Star.png.
    for (const char* ext : extensions) {
        fs::path candidate = root() / (path + ext);
        if (fs::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
    // The bare path comes first, so a name that already has its extension is found as it stands.
    auto file = Find(path, {"", ".json", ".txt"});
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::optional<Json> Resources::LoadJson(const std::string& path) {
    auto text = LoadText(path);
    if (!text) {
        Log::Error("Resource not found: " + path);
        return std::nullopt;
    }
    try {
        return Json::parse(*text);
    } catch (const std::exception& e) {
        Log::Error("Resource " + path + " is not valid JSON: " + e.what());
        return std::nullopt;
    }
}

namespace {
// Reads width/height (else the viewBox) from an SVG's root element.
void ReadSvgSize(const fs::path& file, Sprite& s) {
    std::ifstream in(file);
    // Only the first 4096 bytes are searched, and the buffer is then cut to what was really read,
    // so short files leave no padding.
    std::string head(4096, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(in.gcount()));
    // Only the <svg> tag itself counts: inner shapes have widths of their own.
    if (const auto open = head.find("<svg"); open != std::string::npos) {
        const auto close = head.find('>', open);
        // The leading space lets the first attribute match the patterns below, which all begin
        // with a space. That space also keeps "stroke-width" from passing for "width".
        std::string tag(1, ' ');
        tag.append(head, open + 4, close == std::string::npos ? std::string::npos : close - open - 4);
        head.swap(tag);
        for (char& ch : head)
            if (ch == '\n' || ch == '\t' || ch == '\r') ch = ' ';
    }
    auto attr = [&](const char* name) -> float {
        const std::string key = std::string(" ") + name + "=\"";
        const auto at = head.find(key);
        if (at == std::string::npos) return 0;
        // strtof stops at the first character that is not part of a number, so "64px" gives 64. A
        // missing attribute gives 0, which the callers treat as not set.
        return std::strtof(head.c_str() + at + key.size(), nullptr);
    };
    if (float w = attr("width"); w > 0) s.width = w;
    if (float h = attr("height"); h > 0) s.height = h;
    // Nine-slice borders of interface pieces: data-border="left bottom right top" in pixels.
    if (const auto at = head.find(" data-border=\""); at != std::string::npos) {
        float b[4] = {0, 0, 0, 0};
        // 14 is the length of the searched text, from the leading space to the opening quote.
        const char* p = head.c_str() + at + 14;
        bool ok = true;
        for (float& v : b) {
            char* end = nullptr;
            v = std::strtof(p, &end);
            // All four numbers must be present and not negative, or the sprite keeps the border it
            // had. For example "8,4,8,4" is accepted and "8,4" is not.
            if (end == p || v < 0) ok = false;
            if (!ok) break;
            p = end;
            while (*p == ',' || *p == ' ') ++p;
        }
        if (ok) s.border = {b[0], b[1], b[2], b[3]};
    }
    if (attr("width") > 0 && attr("height") > 0) return;
    // No explicit size: the viewBox gives it.
    const std::string key = " viewBox=\"";
    if (const auto at = head.find(key); at != std::string::npos) {
        // The four values are min-x, min-y, width and height: "0 0 120 80" gives a 120 by 80
        // sprite. This also replaces a lone width or height set above.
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
    // A file that is too short or lacks the PNG letters leaves the sprite's default size alone.
    if (in.gcount() != sizeof head || head[1] != 'P' || head[2] != 'N' || head[3] != 'G') return;
    auto be = [&](int at) {
        // Each byte is widened to 32 unsigned bits before shifting, so a high top byte cannot
        // overflow a signed int. Bytes 0, 0, 1, 44 give 256 + 44 = 300.
        return static_cast<float>((std::uint32_t(head[at]) << 24) | (std::uint32_t(head[at + 1]) << 16) |
                                  (std::uint32_t(head[at + 2]) << 8) | std::uint32_t(head[at + 3]));
    };
    if (be(16) > 0 && be(20) > 0) {
        s.width = be(16);
        s.height = be(20);
    }
}
}  // namespace

std::shared_ptr<Sprite> Resources::LoadSprite(const std::string& path) {
    auto& cache = state().sprites;
    // The key is the path as given, so "Star" and "Star.png" are cached as two sprites even when
    // they lead to one file.
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    auto file = Find(path, {".svg", ".png", ""});
    // Failures are not cached: a file added later is found by the next call, and each failed call
    // logs again.
    if (!file) {
        Log::Error("Sprite not found: " + path);
        return nullptr;
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->path = path;
    sprite->file = file->string();
    if (file->extension() == ".svg") ReadSvgSize(*file, *sprite);
    else if (file->extension() == ".png") ReadPngSize(*file, *sprite);
    cache[path] = sprite;
    return sprite;
}

void Resources::RegisterAudioClip(const std::string& path, std::shared_ptr<AudioClip> clip) {
    state().registeredClips[path] = std::move(clip);
}

void Resources::SetAudioClipProvider(std::function<std::shared_ptr<AudioClip>(const std::string&)> provider) {
    state().clipProvider = std::move(provider);
}

std::shared_ptr<AudioClip> Resources::LoadAudioClip(const std::string& path) {
    auto& s = state();
    // Registered clips come before the cache and the files, so registering one takes effect even
    // for a path that was loaded earlier.
    if (auto it = s.registeredClips.find(path); it != s.registeredClips.end()) return it->second;
    if (auto it = s.clips.find(path); it != s.clips.end()) return it->second;
    std::shared_ptr<AudioClip> clip;
    if (auto file = Find(path, {".wav", ".ogg", ""})) {
        clip = std::make_shared<AudioClip>();
        clip->name = path;
        clip->file = file->string();
    } else if (s.clipProvider) {
        // The provider is asked only when no file matches. What it returns is cached below like a
        // file's clip, so it is not asked again until that entry is dropped.
        clip = s.clipProvider(path);
    }
    if (!clip) {
        Log::Error("Audio clip not found: " + path);
        return nullptr;
    }
    s.clips[path] = clip;
    return clip;
}

void Resources::UnloadUnusedAssets() {
    auto& s = state();
    // A count of 1 means the cache holds the last pointer. Anything dropped here is simply loaded
    // again when next asked for.
    std::erase_if(s.sprites, [](const auto& kv) { return kv.second.use_count() == 1; });
    std::erase_if(s.clips, [](const auto& kv) { return kv.second.use_count() == 1; });
}

}  // namespace engine
