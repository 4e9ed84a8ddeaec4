#pragma once
// A picture from assets/ (SVG or PNG). Size is in pixels; pixelsPerUnit maps it to world units.
// The render backend attaches its texture lazily; game code only passes sprites around.
#include <memory>
#include <string>

#include "engine/Math.h"

namespace engine {

struct Sprite {
    std::string path;        // resource path, e.g. "Sprites/Branch/Oak1"
    std::string file;        // the file found under assets/
    float width = 100, height = 100;
    float pixelsPerUnit = 100;
    Vec2 pivot{0.5f, 0.5f};  // normalised, from the bottom-left
    std::shared_ptr<void> texture;  // owned by the render backend

    Vec2 worldSize() const { return {width / pixelsPerUnit, height / pixelsPerUnit}; }
};

}  // namespace engine
