#include "engine/render/ImageFile.h"

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

int Be16(std::string_view b, size_t at) {
    return (static_cast<unsigned char>(b[at]) << 8) | static_cast<unsigned char>(b[at + 1]);
}
long long Be32(std::string_view b, size_t at) {
    return (static_cast<long long>(static_cast<unsigned char>(b[at])) << 24) | (Be16(b, at + 1) << 8) |
           static_cast<unsigned char>(b[at + 3]);
}

struct Cached {
    std::uintmax_t size = 0;
    fs::file_time_type time;
    std::weak_ptr<Sprite> sprite;
};

std::mutex& CacheMutex() {
    static std::mutex m;
    return m;
}
std::map<std::string, Cached>& Cache() {
    static std::map<std::string, Cached> c;
    return c;
}

bool Fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return false;
}

}  // namespace

std::optional<ImageFile::Info> ImageFile::Probe(std::string_view b) {
    static constexpr std::string_view kPng("\x89PNG\r\n\x1a\n", 8);
    if (b.size() >= 24 && b.substr(0, 8) == kPng && b.substr(12, 4) == "IHDR") {
        const long long w = Be32(b, 16), h = Be32(b, 20);
        if (w <= 0 || h <= 0 || w > 1 << 30 || h > 1 << 30) return std::nullopt;
        return Info{Format::Png, static_cast<int>(w), static_cast<int>(h)};
    }
    if (b.size() >= 4 && static_cast<unsigned char>(b[0]) == 0xFF && static_cast<unsigned char>(b[1]) == 0xD8) {
        // Walk the markers up to the frame header, which holds the size.
        size_t at = 2;
        while (at + 4 <= b.size()) {
            if (static_cast<unsigned char>(b[at]) != 0xFF) return std::nullopt;
            const int marker = static_cast<unsigned char>(b[at + 1]);
            if (marker == 0xFF) {
                ++at;
                continue;
            }
            const int length = Be16(b, at + 2);
            if (length < 2) return std::nullopt;
            const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
            if (frame) {
                if (at + 9 > b.size()) return std::nullopt;
                const int h = Be16(b, at + 5), w = Be16(b, at + 7);
                if (w <= 0 || h <= 0) return std::nullopt;
                return Info{Format::Jpeg, w, h};
            }
            if (marker == 0xDA || marker == 0xD9) return std::nullopt;  // image data before any frame header
            at += 2 + static_cast<size_t>(length);
        }
    }
    return std::nullopt;
}

namespace {

// PNG through libpng itself, so that its warnings (a damaged chunk, a wrong colour profile) go
// to the engine log with the file's name instead of to standard error.
std::shared_ptr<PixelImage> DecodePng(const std::string& path, const std::string& bytes, std::string* error) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
        Fail(error, fmt::format("{} could not be decoded ({})", path, png.message));
        return nullptr;
    }
    png.format = PNG_FORMAT_RGBA;  // byte order R, G, B, A: the order of Rgba
    auto image = std::make_shared<PixelImage>();
    image->width = static_cast<int>(png.width);
    image->height = static_cast<int>(png.height);
    image->pixels.resize(static_cast<size_t>(png.width) * static_cast<size_t>(png.height));
    if (!png_image_finish_read(&png, nullptr, image->pixels.data(), 0, nullptr)) {
        Fail(error, fmt::format("{} could not be decoded ({})", path, png.message));
        png_image_free(&png);
        return nullptr;
    }
    if (png.warning_or_error & PNG_IMAGE_WARNING) Log::Warning(fmt::format("libpng: {}: {}", path, png.message));
    return image;
}

std::shared_ptr<PixelImage> DecodeJpeg(const std::string& path, const std::string& bytes, std::string* error) {
    static const int decoders = IMG_Init(IMG_INIT_JPG);
    (void)decoders;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* surface = rw ? IMG_LoadTyped_RW(rw, 1, "JPG") : nullptr;
    if (!surface) {
        Fail(error, fmt::format("{} could not be decoded ({})", path, IMG_GetError()));
        return nullptr;
    }
    auto image = std::make_shared<PixelImage>();
    image->width = surface->w;
    image->height = surface->h;
    image->pixels.resize(static_cast<size_t>(surface->w) * static_cast<size_t>(surface->h));
    const int converted = SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels, surface->pitch,
                                            SDL_PIXELFORMAT_RGBA32, image->pixels.data(), surface->w * 4);
    SDL_FreeSurface(surface);
    if (converted != 0) {
        Fail(error, path + " could not be converted");
        return nullptr;
    }
    return image;
}

}  // namespace

std::shared_ptr<Sprite> ImageFile::Load(const std::string& path, std::string* error, int maxSide) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    const auto time = ec ? fs::file_time_type{} : fs::last_write_time(path, ec);
    if (ec) {
        Forget(path);
        Fail(error, "no file " + path);
        return nullptr;
    }
    {
        std::lock_guard lock(CacheMutex());
        if (auto it = Cache().find(path); it != Cache().end()) {
            if (auto sprite = it->second.sprite.lock(); sprite && it->second.size == size && it->second.time == time)
                return sprite;
            Cache().erase(it);
        }
    }
    // Pictures are small; anything far larger than the largest allowed one is refused unread.
    const std::uintmax_t maxBytes = static_cast<std::uintmax_t>(maxSide) * static_cast<std::uintmax_t>(maxSide) * 4 + 65536;
    if (size > maxBytes) {
        Fail(error, fmt::format("{} is too large ({} bytes)", path, size));
        return nullptr;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    const std::string bytes = ss.str();
    const auto info = Probe(bytes);
    if (!info) {
        Fail(error, path + " is neither a PNG nor a JPEG picture");
        return nullptr;
    }
    if (info->width > maxSide || info->height > maxSide) {
        Fail(error, fmt::format("{} is {}x{}, larger than {}x{}", path, info->width, info->height, maxSide, maxSide));
        return nullptr;
    }
    auto image = info->format == Format::Png ? DecodePng(path, bytes, error) : DecodeJpeg(path, bytes, error);
    if (!image) return nullptr;
    if (image->width != info->width || image->height != info->height) {
        Fail(error, path + " does not match its own header");
        return nullptr;
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->path = path;
    sprite->file = path;
    sprite->pivot = {0.5f, 0.5f};
    sprite->SetPixels(std::move(image));
    {
        std::lock_guard lock(CacheMutex());
        Cache()[path] = Cached{size, time, sprite};
    }
    return sprite;
}

void ImageFile::Forget(const std::string& path) {
    std::lock_guard lock(CacheMutex());
    Cache().erase(path);
}

}  // namespace engine
