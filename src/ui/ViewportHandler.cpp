/*
 * Fits an orthographic camera to the screen's shape once, at Start, from a fixed world height.
 */
#include "ui/ViewportHandler.h"

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"

float ViewportHandler::OrthographicSizeFor(float unitsSize, float screenWidth, float screenHeight) {
    if (screenWidth <= 0 || screenHeight <= 0) return unitsSize * 0.5f;
    // With 10 units, a 1080x2400 screen has aspect 0.45, ratio 1.25 and size 6.25; a square screen
    // stays at 5.
    const float ratio = 0.5625f / (screenWidth / screenHeight);
    return ratio <= 1 ? unitsSize * 0.5f : unitsSize * ratio * 0.5f;
}

void ViewportHandler::Start() {
    _camera = gameObject().GetComponent<engine::Camera>();
    if (auto* cam = _camera.get())
        cam->orthographicSize = OrthographicSizeFor(_unitsSize, static_cast<float>(engine::Screen::width()),
                                                    static_cast<float>(engine::Screen::height()));
}
