#pragma once
// Sizes the background picture on its object to cover the main camera's whole view, keeping the
// picture's proportions: wider or narrower screens crop its edges instead of showing gaps. A
// window at least as wide as it is tall shows the background's wide picture, a taller one its
// tall picture. The picture rests on the view's bottom, so its ground shows at every shape,
// except where that would put the sun (or moon) or a cloud under the header: then the picture
// slides, by as little as it can, until the header's strip of sky is clear of them.
#include <string>
#include <utility>
#include <vector>

#include "board/BackgroundManager.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Screen.h"

namespace Scenes {

class BackgroundCover : public engine::Component {
public:
    /// Rows of the picture (in its own pixels from the top) that hold a sun, moon or cloud; empty
    /// for a picture with none listed.
    static const std::vector<std::pair<float, float>>& SkyObjects(const std::string& picture);
    /// The top crop, in picture pixels, nearest to `preferred` within [0, slack] that leaves the
    /// strip [crop, crop + header) free of every object; `preferred` when none does.
    static float CropClearOf(const std::vector<std::pair<float, float>>& objects, float preferred, float slack,
                             float header);

    void LateUpdate() override;
    void Start() override { LateUpdate(); }

private:
    struct Inputs {
        float viewW = 0, viewH = 0;
        engine::Vec3 eye;
        const void* picture = nullptr;
        int screenW = 0, screenH = 0;
        engine::Rect safe;
        float z = 0;
        bool operator==(const Inputs&) const = default;
    };
    Inputs _last;
    engine::Vec2 _sizeSet;
    engine::Ref<Puzzle::BackgroundManager> _backgrounds;
    bool _lookedForBackgrounds = false;
};

}  // namespace Scenes
