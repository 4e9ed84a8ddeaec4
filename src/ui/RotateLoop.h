#pragma once
// Spins a rectangle about the screen axis.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

class RotateLoop : public engine::Component {
public:
    engine::Ref<engine::ui::RectTransform> rectComponent;
    /// Degrees per second.
    float rotateSpeed = -200;
    void Update() override;
};
