/*
 * Averages the unscaled frame time while the meter is on and writes it to a label as a rate.
 */
#pragma once
// The frame-rate meter of debug builds.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

class FPSDisplay : public engine::Component {
public:
    engine::Ref<engine::ui::Text> fpsMeter;
    bool IsShowFPS = false;

    void Awake() override;
    void Update() override;
    static std::string Format(float deltaTime);

private:
    // Smoothed seconds per frame, not the last frame's.
    float _deltaTime = 0;
};
