#pragma once
// Sizes the orthographic camera so that a 9:16-wide strip of _unitsSize height always fits.
#include "engine/render/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class ViewportHandler : public engine::Component {
public:
    enum class Constraint { Landscape = 0, Portrait = 1 };

    float _unitsSize = 10;
    /// Kept for the scene data; the size rule does not use it.
    Constraint _constraint = Constraint::Portrait;

    void Start() override;
    /// The camera's half-height for a screen of that size.
    static float OrthographicSizeFor(float unitsSize, float screenWidth, float screenHeight);

private:
    engine::Ref<engine::Camera> _camera;
};
