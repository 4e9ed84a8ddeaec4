#include "engine/render/ImageFile.h"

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
    PictureDecoder::Options options;
    options.maxSide = maxSide;
    options.maxSeconds = 60;  // at once, by the caller's choice
    PictureDecoder decoder(path, options);
    decoder.Finish();
    for (const auto& w : decoder.warnings()) Log::Warning(w);
    auto image = decoder.TakeImage();
    if (!image) {
        Fail(error, decoder.error());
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

Worker::JobId ImageFile::LoadAsync(const std::string& path, const PictureDecoder::Options& options, Loaded done) {
    auto decoder = std::make_shared<PictureDecoder>(path, options);
    return Worker::Submit([decoder] { return decoder->Step(); },
                          [decoder, path, done = std::move(done)] {
                              for (const auto& w : decoder->warnings()) Log::Warning(w);
                              auto image = decoder->TakeImage();
                              if (!image) {
                                  if (done) done(nullptr, decoder->error().empty() ? "not decoded" : decoder->error());
                                  return;
                              }
                              auto sprite = std::make_shared<Sprite>();
                              sprite->path = path;
                              sprite->file = path;
                              sprite->pivot = {0.5f, 0.5f};
                              sprite->SetPixels(std::move(image));
                              if (done) done(std::move(sprite), {});
                          });
}

}  // namespace engine
