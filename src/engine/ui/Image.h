#pragma once
// A picture on a canvas: a sprite (or a plain colour without one), drawn simple (stretched or
// aspect-kept), sliced by the sprite's nine-slice borders, or filled from the left.
#include <memory>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    std::shared_ptr<Sprite> sprite;
    /// Shown instead of `sprite` when set (a button's pressed or disabled look).
    std::shared_ptr<Sprite> overrideSprite;
    Type type = Type::Simple;
    bool preserveAspect = false;
    float fillAmount = 1;  // Filled: the part shown, from the left
    /// Sliced: canvas units per border pixel are 1 / this.
    float pixelsPerUnitMultiplier = 1;

    const Sprite* activeSprite() const { return overrideSprite ? overrideSprite.get() : sprite.get(); }
    void Populate(DrawList& out, float groupAlpha) const override;
};

}  // namespace engine::ui
