#include "scenes/BackgroundCover.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/core/Transform.h"

namespace Scenes {

void BackgroundCover::LateUpdate() {
    auto* renderer = GetComponent<engine::SpriteRenderer>();
    const engine::Camera* camera = engine::Camera::main();
    if (!renderer || !renderer->sprite || !camera) return;
    const float viewH = camera->orthographicSize * 2, viewW = viewH * camera->aspect();
    const engine::Vec2 size = renderer->sprite->worldSize();
    if (size.x <= 0 || size.y <= 0) return;
    const float scale = std::max(viewW / size.x, viewH / size.y);
    renderer->size = {size.x * scale, size.y * scale};
    const engine::Vec3 eye = camera->transform().position();
    transform().SetPosition({eye.x, eye.y, transform().position().z});
}

}  // namespace Scenes
