/*
 * Takes the larger half height of the two minimums: at aspect 0.45 a width of 5.625 needs 6.25,
 * which beats 5.
 */
#include "engine/render/CameraFit.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/core/GameObject.h"

namespace engine {

void CameraFit::Fit() {
    auto* camera = GetComponent<Camera>();
    if (!camera) return;
    const float aspect = camera->aspect();
    camera->orthographicSize = std::max(minHeight / 2, aspect > 0 ? minWidth / 2 / aspect : minHeight / 2);
}

}  // namespace engine
