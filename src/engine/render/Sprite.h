#pragma once
// A picture from assets/ (SVG or PNG). Size is in pixels; pixelsPerUnit maps it to world units.
// The render backend attaches its texture lazily; game code only passes sprites around.
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/PixelImage.h"

namespace engine {

struct Sprite {
    std::string path;        // resource path, e.g. "Sprites/Branch/Oak1"
    std::string file;        // the file found under assets/
    float width = 100, height = 100;
    float pixelsPerUnit = 100;
    Vec2 pivot{0.5f, 0.5f};  // normalised, from the bottom-left
    /// Nine-slice borders in pixels (left, bottom, right, top) for sliced images.
    struct Border {
        float left = 0, bottom = 0, right = 0, top = 0;
    } border;
    std::shared_ptr<void> texture;  // owned by the render backend
    /// Pixels in memory (a decoded download, a video frame) instead of a file. Whoever changes
    /// them calls SetPixels, so the backend uploads the new picture.
    std::shared_ptr<const PixelImage> pixels;
    std::uint64_t pixelsVersion = 0;

    /// Replaces the in-memory pixels (and the size) with a version never used before.
    void SetPixels(std::shared_ptr<const PixelImage> image);

    Vec2 worldSize() const { return {width / pixelsPerUnit, height / pixelsPerUnit}; }
};

}  // namespace engine
