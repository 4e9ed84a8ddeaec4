#pragma once
// A particle effect (the trail behind a bird leaving the board, confetti). It emits while its
// object is active and it is playing; particles live in world space, so a moving emitter leaves
// a trail. It simulates in LateUpdate on game time; the renderer only reads the particles.
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace engine {

class ParticleSystem : public Component {
public:
    struct Particle {
        Vec2 position;   // world
        Vec2 velocity;   // world units per second
        float age = 0, lifetime = 1;
        float rotation = 0, spin = 0;  // degrees, degrees per second
        Color tint = Color::White();
    };

    Color startColor = Color::White();
    /// Colour at the end of a particle's life (alpha 0 fades it out).
    Color endColor = Color::White().WithAlpha(0);
    float startSize = 0.15f;     // world units
    float endSize = 0.05f;
    float lifetime = 0.6f;       // seconds
    float rate = 40;             // particles per second while emitting
    int burst = 0;               // particles emitted at once by Play()
    float startSpeed = 0;        // world units per second
    float direction = 90;        // degrees; the centre of the emission cone
    float spread = 360;          // degrees; the width of the cone
    Vec2 gravity{0, 0};
    float maxSpin = 0;           // degrees per second, drawn in [-maxSpin, maxSpin]
    bool loop = true;            // false: emits for `duration` seconds after Play
    float duration = 1;
    int maxParticles = 256;
    int sortingOrder = 0;
    /// Drawn for each particle; null draws a soft round dot.
    std::shared_ptr<Sprite> sprite;
    /// Colours picked at random per particle and multiplied in (confetti); empty: none.
    std::vector<Color> palette;
    bool playOnEnable = true;

    bool emitting() const { return isActiveAndEnabled() && playing_ && (loop || elapsed_ < duration); }
    bool isPlaying() const { return playing_; }
    void Play();
    /// Stops emitting; with clear, drops the live particles too.
    void Stop(bool clear = false);
    void Clear() { particles_.clear(); }
    void Simulate(float dt);
    const std::vector<Particle>& particles() const { return particles_; }

    void OnEnable() override;
    void LateUpdate() override;

private:
    void Emit(int count);
    std::vector<Particle> particles_;
    bool playing_ = false;
    float elapsed_ = 0;
    float pending_ = 0;
    // Its own generator: effects must not shift the game's random sequence.
    std::minstd_rand rng_{static_cast<std::uint32_t>(GetInstanceID() * 2654435761u + 1)};
};

}  // namespace engine
