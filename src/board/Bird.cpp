#include "board/Bird.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Puzzle {

void Bird::Awake() {
    // Steps of the golden ratio spread any number of birds evenly over the loop, the same on
    // every run (the shared random stream, which lays levels out, is left alone).
    static int made = 0;
    _phase = std::fmod(0.618034f * static_cast<float>(++made), 1.f);
    _skeletonAnimation = gameObject().GetComponentInChildren<engine::SkeletonAnimation>(true);
    _renderer = gameObject().GetComponentInChildren<engine::MeshRenderer>(true);
    _particleSystem = gameObject().GetComponentInChildren<engine::ParticleSystem>(true);
    DisableParticleEffect();
    if (_skeletonAnimation)
        if (const auto* entry = _skeletonAnimation->GetCurrent(0); entry && entry->animation == "idle")
            _skeletonAnimation->SetTrackTime(_phase * entry->duration);
}

void Bird::SetContinuous(const std::string& animationName) {
    if (!_skeletonAnimation) return;
    const auto* entry = _skeletonAnimation->SetAnimation(0, animationName, true);
    // Each bird breathes and blinks at its own point of the loop, never the whole flock at once.
    if (entry && animationName == "idle") _skeletonAnimation->SetTrackTime(_phase * entry->duration);
}

void Bird::CancelOneTime() {
    if (_animRoutine) _animRoutine->Kill();
    _animRoutine.reset();
}

void Bird::Lift(float height, float duration) {
    if (!_skeletonAnimation) return;
    engine::GameObject& body = _skeletonAnimation->gameObject();
    if (&body == &gameObject()) return;  // the picture on the root: its position is the bird's
    // Tweens on the drawing only: the bird's own flights and landings are never touched.
    engine::Tweens::Kill(&body);
    engine::Tweens::LocalMoveY(body.transform(), height, duration).SetEase(engine::Ease::OutBack).SetTarget(&body);
}

void Bird::Highlight() {
    SetContinuous("touching");
    Lift(SELECTED_LIFT, 0.15f);
}

void Bird::UnHighlight() {
    SetContinuous("idle");
    Lift(0, 0.12f);
}

void Bird::Flying() {
    CancelOneTime();
    SetContinuous("fly");
    Lift(0, 0.12f);
}

void Bird::Grounding() {
    CancelOneTime();
    PlayAnimationOneTime("grounding", [this] { SetContinuous("idle"); });
}

void Bird::PlayAnimationOneTime(const std::string& animationName, std::function<void()> callback) {
    float duration = 0;
    if (_skeletonAnimation && _skeletonAnimation->skeletonData) {
        if (const auto* anim = _skeletonAnimation->skeletonData->FindAnimation(animationName))
            duration = anim->duration;
        _skeletonAnimation->SetAnimation(0, animationName, false);
    }
    if (!callback) return;
    // Targeted at this bird so it dies with it; real time so a stopped game clock cannot hold it.
    _animRoutine = &engine::Tweens::DelayedCall(this, duration, std::move(callback));
}

void Bird::SetOrder(int order) {
    if (_renderer) _renderer->sortingOrder = order;
}

int Bird::GetOrder() const { return _renderer ? _renderer->sortingOrder : 0; }

void Bird::Flip() {
    auto s = transform().localScale();
    s.x = -s.x;
    transform().SetLocalScale(s);
}

void Bird::ChangeSkin(const std::string& skin) {
    if (!_skeletonAnimation) return;
    _skeletonAnimation->SetSkin(skin);
    _skeletonAnimation->SetSlotsToSetupPose();
    _skeletonAnimation->Apply();
}

void Bird::EnableParticleEffect() {
    if (_particleSystem) _particleSystem->gameObject().SetActive(true);
}

void Bird::DisableParticleEffect() {
    if (_particleSystem) _particleSystem->gameObject().SetActive(false);
}

bool Bird::IsParticleEffectOn() const { return _particleSystem && _particleSystem->gameObject().activeSelf(); }

void Bird::Reset() {
    DisableParticleEffect();
    direction = BranchDirection::LEFT;
    transform().SetPosition({-10, -10, 0});
    isFlying = false;
}

void Bird::OnDespawned() {
    // A bird back in the pool must not land or settle anywhere later.
    engine::Tweens::Kill(&gameObject());
    CancelOneTime();
    if (_skeletonAnimation && &_skeletonAnimation->gameObject() != &gameObject()) {
        engine::GameObject& body = _skeletonAnimation->gameObject();
        engine::Tweens::Kill(&body);
        const auto p = body.transform().localPosition();
        body.transform().SetLocalPosition({p.x, 0, p.z});
    }
    Reset();
}

std::string Bird::ToString() const { return gameObject().name(); }

std::string Bird::CurrentAnimation() const {
    if (!_skeletonAnimation) return {};
    const auto* entry = _skeletonAnimation->GetCurrent(0);
    return entry ? entry->animation : std::string{};
}

}  // namespace Puzzle
