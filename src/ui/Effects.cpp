// The small decorations and the frame-rate meter.
#include <fmt/format.h>

#include <cmath>

#include "data/IntegrationValues.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"
#include "ui/AutoDisableOnPlay.h"
#include "ui/FPSDisplay.h"
#include "ui/PingPongEffect.h"
#include "ui/RotateLoop.h"

void PingPongEffect::Start() {
    const engine::Vec3 s = transform().localScale();
    // One leg takes 1 / speed seconds: speed 2 grows for 0.5 s and shrinks for 0.5 s. A zero or
    // negative speed falls back to 1 s, which avoids dividing by zero.
    const float duration = speed > 0 ? 1 / speed : 1;
    engine::Tweens::Scale(transform(), engine::Vec3{s.x + scaleAmount, s.y + scaleAmount, s.z + scaleAmount}, duration)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetEase(engine::Ease::InOutSine);
}

void RotateLoop::Update() {
    engine::Transform& t = rectComponent ? rectComponent->transform() : transform();
    // Scaled by the frame time, so the turn per second does not depend on the frame rate.
    t.SetLocalRotation(t.localRotation() + rotateSpeed * engine::Time::deltaTime());
}

void AutoDisableOnPlay::Start() {
    gameObject().SetActive(false);
    if (IsDestroy) engine::Destroy(&gameObject());
}

void FPSDisplay::Awake() {
    IsShowFPS = IntegrationValues::Debugging::EnableFPS;
    if (auto* label = fpsMeter.get()) label->gameObject().SetActive(IsShowFPS);
}

std::string FPSDisplay::Format(float deltaTime) {
    return fmt::format("{:.0f} fps", deltaTime > 0 ? 1 / deltaTime : 0.f);
}

void FPSDisplay::Update() {
    if (!IsShowFPS) return;
    // Moves a tenth of the way to the newest frame time, so one slow frame does not jolt the
    // figure: 0.02 followed by 0.12 gives 0.03, read as 33 fps and not 8.
    _deltaTime += (engine::Time::unscaledDeltaTime() - _deltaTime) * 0.1f;
    if (auto* label = fpsMeter.get()) label->text = Format(_deltaTime);
}
