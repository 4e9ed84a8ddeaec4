#pragma once
// A picture in memory, RGBA with 8 bits per channel, rows from the top. Screenshots come back as
// one, and tests read PNG files into one to check what a frame showed.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba&) const = default;
    /// Largest per-channel difference to a colour (0..255), alpha ignored.
    int DistanceTo(Color c) const;
};

struct PixelImage {
    int width = 0, height = 0;
    std::vector<Rgba> pixels;  // width * height, row 0 at the top

    /// The pixel at (x, y) counted from the top-left.
    Rgba At(int x, int y) const { return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]; }
    /// The pixel at a screen point (bottom-left origin), clamped to the picture.
    Rgba AtScreen(Vec2 p) const;
    static std::optional<PixelImage> LoadPNG(const std::string& path);
    bool SavePNG(const std::string& path) const;
};

}  // namespace engine
