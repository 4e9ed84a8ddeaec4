#pragma once
// Pictures decoded from files outside assets/ (downloaded media): PNG or JPEG, read by their
// first bytes, never by the name. The size is read from the header before anything is decoded,
// so a hostile file cannot ask for a huge picture. LoadAsync decodes off the main thread (the
// engine's Worker), reduced to the size the picture is drawn at (PictureDecoder). Load decodes
// at once at full size; its sprites are kept by path while someone holds them, and a file that
// was rewritten (size or time changed) or deleted is decoded again, which gives a new sprite and
// so a new texture.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Worker.h"
#include "engine/render/PictureDecoder.h"
#include "engine/render/PictureHeader.h"
#include "engine/render/Sprite.h"

namespace engine {

struct ImageFile {
    using Format = PictureHeader::Format;
    using Info = PictureHeader;
    static constexpr int kMaxSide = 4096;

    /// Format and size from the first bytes; nothing when they are neither PNG nor JPEG.
    static std::optional<Info> Probe(std::string_view bytes) { return PictureHeader::Probe(bytes); }
    /// The picture as a sprite covering it whole, pivot at its centre; null (reason in *error)
    /// when the file is missing, not a PNG or JPEG, larger than maxSide on a side, or broken.
    static std::shared_ptr<Sprite> Load(const std::string& path, std::string* error = nullptr, int maxSide = kMaxSide);
    /// Drops the decoded picture of a file (it was deleted or is about to be replaced).
    static void Forget(const std::string& path);

    /// The sprite, or null and the reason.
    using Loaded = std::function<void(std::shared_ptr<Sprite> sprite, const std::string& error)>;
    /// Decodes the file off the main thread with those limits and reduction; `done` runs on the
    /// main thread in a later frame (never if the job is cancelled with Worker::Cancel).
    static Worker::JobId LoadAsync(const std::string& path, const PictureDecoder::Options& options, Loaded done);
};

}  // namespace engine
