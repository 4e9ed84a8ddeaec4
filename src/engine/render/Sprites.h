#pragma once
// Sprites loaded from the resources (SVG, else PNG, else the path as given), kept by resource
// path until the root changes or nobody holds them at UnloadUnusedAssets. The size comes from
// the file's header: an SVG's width and height (else its viewBox) and its data-border
// nine-slice borders, a PNG's header chunk.
#include <memory>
#include <string>

#include "engine/render/Sprite.h"

namespace engine {

class Sprites {
public:
    /// The sprite at a resource path; null (with an error logged) when there is no such file.
    static std::shared_ptr<Sprite> Load(const std::string& path);
};

}  // namespace engine
