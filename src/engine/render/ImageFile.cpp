/*
 * Turns picture files into sprites in two ways. Load decodes on the calling thread and shares
 * results through a map guarded by a mutex, keyed by path and checked against the file's size and
 * time. LoadAsync hands the decoder's steps to the Worker and builds the sprite in the completion
 * callback; it neither reads nor fills that map.
 */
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

struct Cached {
    std::uintmax_t size = 0;
    fs::file_time_type time;
    // Weak, so the map never keeps a picture alive: once the last holder lets go, the next Load
    // decodes again.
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

std::shared_ptr<Sprite> ImageFile::Load(const std::string& path, std::string* error, int maxSide) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    // The time is asked for only when the size was read, so the one check of ec below covers both
    // calls.
    const auto time = ec ? fs::file_time_type{} : fs::last_write_time(path, ec);
    if (ec) {
        Forget(path);
        Fail(error, "no file " + path);
        return nullptr;
    }
    {
        // Held for the lookup only, so a slow decode does not block loads of other files.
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
        // Size and time were read before decoding, so a file rewritten meanwhile no longer matches
        // and the next Load decodes it again.
        Cache()[path] = Cached{size, time, sprite};
    }
    return sprite;
}

void ImageFile::Forget(const std::string& path) {
    std::lock_guard lock(CacheMutex());
    // Only the entry goes; sprites already handed out stay valid for their holders.
    Cache().erase(path);
}

Worker::JobId ImageFile::LoadAsync(const std::string& path, const PictureDecoder::Options& options, Loaded done) {
    // Shared by both callbacks: the step one advances the decoder, the completion one takes its
    // image, warnings and error.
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
