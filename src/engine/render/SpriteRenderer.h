#pragma once
// Draws a sprite at its object's transform. Draw order: sorting group, then sortingOrder, then
// hierarchy order. The renderer reads this state; logic never draws.
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteRenderer : public Component {
public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();
    bool flipX = false, flipY = false;
    int sortingOrder = 0;
    /// Drawn size in world units; zero means the sprite's own size.
    Vec2 size{0, 0};

    Vec2 drawSize() const { return size.x > 0 || size.y > 0 ? size : (sprite ? sprite->worldSize() : Vec2{1, 1}); }
};

/// Draws its object's subtree as one layer with an order of its own, when enabled.
class SortingGroup : public Component {
public:
    int sortingOrder = 0;
};

/// The renderer of a mesh such as a skeleton; only its draw order is state of its own.
class MeshRenderer : public Component {
public:
    int sortingOrder = 0;
};

/// Tweens an alpha over time: the colour-bearing pieces share this shortcut.
class Tween;
Tween& FadeSprite(SpriteRenderer& renderer, float to, float duration);

}  // namespace engine
