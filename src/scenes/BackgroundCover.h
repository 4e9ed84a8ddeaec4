#pragma once
// Sizes the background picture on its object to cover the main camera's whole view, keeping the
// picture's proportions: wider or narrower screens crop its edges instead of showing gaps.
#include "engine/core/Component.h"

namespace Scenes {

class BackgroundCover : public engine::Component {
public:
    void LateUpdate() override;
    void Start() override { LateUpdate(); }
};

}  // namespace Scenes
