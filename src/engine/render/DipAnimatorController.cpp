#include "engine/render/DipAnimatorController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

DipAnimatorController::DipAnimatorController(std::string triggerName, std::string integerName)
    : trigger_(Animator::StringToHash(triggerName)), integer_(Animator::StringToHash(integerName)) {}

void DipAnimatorController::OnTrigger(Animator&, int id) {
    if (id == trigger_) time_ = 0;
}

void DipAnimatorController::OnInteger(Animator&, int id, int value) {
    if (id == integer_) sagTarget_ = -sagPerUnit * static_cast<float>(std::clamp(value, 0, maxSagUnits));
}

void DipAnimatorController::Tick(Animator& animator, float dt) {
    GameObject* go = target ? target.get() : &animator.gameObject();
    if (!go) return;
    Transform& t = go->transform();
    if (!hasRest_) {
        restPosition_ = t.localPosition();
        restRotation_ = t.localRotation();
        hasRest_ = true;
    }
    // The sag eases towards its target so that a count change never jumps.
    sag_ += (sagTarget_ - sag_) * std::min(1.f, dt * 10.f);
    float dip = 0, tilt = 0;
    if (time_ >= 0) {
        time_ += dt;
        const float u = time_ / dipDuration;
        if (u >= 1) {
            time_ = -1;
        } else {
            // Down first, then a smaller rebound, fading out.
            const float wave = std::sin(u * 3.14159265f * 2.5f) * (1 - u) * (1 - u);
            dip = -dipDepth * wave;
            tilt = -dipTilt * wave;
        }
    }
    offset_ = sag_ + dip;
    // Mirrored perches turn the other way so the free end always dips.
    const float side = t.localScale().x < 0 ? -1.f : 1.f;  // its own mirror; a parent's mirrors the turn too
    t.SetLocalPosition({restPosition_.x, restPosition_.y + offset_, restPosition_.z});
    t.SetLocalRotation(restRotation_ + tilt * side);
}

}  // namespace engine
