#pragma once
// What a picture file's first bytes say: PNG or JPEG, and its size, read before anything is
// decoded (by the name, never).
#include <optional>
#include <string_view>

namespace engine {

struct PictureHeader {
    enum class Format { Png, Jpeg };
    Format format;
    int width = 0, height = 0;

    /// Format and size from the first bytes; nothing when they are neither PNG nor JPEG.
    static std::optional<PictureHeader> Probe(std::string_view bytes);
};

}  // namespace engine
