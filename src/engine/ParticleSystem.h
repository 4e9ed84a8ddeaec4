#pragma once
// A particle effect (the trail behind a bird leaving the board). It emits while its object is
// active; the renderer simulates and draws its particles.
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class ParticleSystem : public Component {
public:
    Color startColor = Color::White();
    float startSize = 0.15f;     // world units
    float lifetime = 0.6f;       // seconds
    float rate = 40;             // particles per second
    bool emitting() const { return isActiveAndEnabled() && playing_; }
    void Play() { playing_ = true; }
    void Stop() { playing_ = false; }
    void OnEnable() override { playing_ = playOnEnable; }
    bool playOnEnable = true;

private:
    bool playing_ = false;
};

}  // namespace engine
