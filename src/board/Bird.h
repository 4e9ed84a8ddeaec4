#pragma once
// One bird on the board: a pooled object drawn by a skeleton, with the colour id the move rules
// compare and the side it faces.
#include <functional>
#include <string>

#include "board/BranchDirection.h"
#include "engine/core/Component.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkeletonAnimation.h"
#include "engine/core/Tween.h"
#include "board/FlightPath.h"

namespace Puzzle {

class Bird : public engine::Component {
public:
    /// How high a selected bird stands above its perch, world units: readable at a glance.
    static constexpr float SELECTED_LIFT = 0.28f;

    int id = 0;
    BranchDirection direction = BranchDirection::LEFT;
    bool isFlying = false;
    /// The way of the bird's flight by the lane, while it flies one (the flight reads it).
    FlightPath route;

    void Highlight();
    void UnHighlight();
    void Flying();
    void Grounding();
    /// Plays the animation once on track 0; `callback` runs after its length in real time.
    void PlayAnimationOneTime(const std::string& animationName, std::function<void()> callback);
    void SetOrder(int order);
    int GetOrder() const;
    void Flip();
    void ChangeSkin(const std::string& skin);
    void EnableParticleEffect();
    void DisableParticleEffect();
    bool IsParticleEffectOn() const;
    void Reset();
    std::string ToString() const;
    /// The current animation on track 0, or "" when none.
    std::string CurrentAnimation() const;
    /// Where in its idle loop this bird starts (0..1): birds side by side differ.
    float IdlePhase() const { return _phase; }

    void Awake() override;
    void OnDespawned() override;

private:
    void CancelOneTime();
    void SetContinuous(const std::string& animationName);
    /// Raises the drawn bird above its perch (0: back on it), eased; the bird itself stays put.
    void Lift(float height, float duration);

    engine::Ref<engine::ParticleSystem> _particleSystem;
    engine::Ref<engine::SkeletonAnimation> _skeletonAnimation;
    engine::Ref<engine::MeshRenderer> _renderer;
    engine::Ref<engine::Tween> _animRoutine;
    float _phase = 0;  // where in its idle loop this bird starts, 0..1
};

}  // namespace Puzzle
