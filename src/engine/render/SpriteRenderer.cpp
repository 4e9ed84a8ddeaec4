/*
 * Starts a tween that reads and writes only the alpha of a renderer's colour, leaving its other
 * channels alone.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Tween.h"

namespace engine {

Tween& FadeSprite(SpriteRenderer& renderer, float to, float duration) {
    SpriteRenderer* r = &renderer;
    return Tweens::Fade(
        r, [r] { return r->color.a; }, [r](float a) { r->color.a = a; }, to, duration);
}

}  // namespace engine
