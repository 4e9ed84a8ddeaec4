#pragma once
// Sizes the background picture on its object to cover the main camera's whole view, keeping the
// picture's proportions: wider or narrower screens crop its edges instead of showing gaps. The
// crop is shared between top and bottom, except where that would put the sun (or moon) or a
// cloud under the header: then the picture slides, by as little as it can, until the header's
// strip of sky is clear of them.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"

namespace Scenes {

class BackgroundCover : public engine::Component {
public:
    /// The pictures are 1080 x 1920.
    static constexpr float kPictureHeight = 1920;
    /// Rows of the picture (in its own pixels from the top) that hold a sun, moon or cloud; empty
    /// for a picture with none listed.
    static const std::vector<std::pair<float, float>>& SkyObjects(const std::string& picture);
    /// The top crop, in picture pixels, nearest to `preferred` within [0, slack] that leaves the
    /// strip [crop, crop + header) free of every object; `preferred` when none does.
    static float CropClearOf(const std::vector<std::pair<float, float>>& objects, float preferred, float slack,
                             float header);

    void LateUpdate() override;
    void Start() override { LateUpdate(); }
};

}  // namespace Scenes
