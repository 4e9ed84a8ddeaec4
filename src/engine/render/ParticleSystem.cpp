/*
 * Emits and moves particles. Each LateUpdate ages and moves the live ones, removes the expired,
 * and then emits new ones at the object's position, up to maxParticles. Play restarts the timing
 * and sends the burst; enabling the component clears old particles first.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {

void ParticleSystem::Play() {
    playing_ = true;
    elapsed_ = 0;
    pending_ = 0;
    if (burst > 0 && isActiveAndEnabled()) Emit(burst);
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    if (clear) particles_.clear();
}

void ParticleSystem::OnEnable() {
    particles_.clear();
    playing_ = false;
    if (playOnEnable) Play();
}

void ParticleSystem::LateUpdate() { Simulate(Time::deltaTime()); }

void ParticleSystem::Emit(int count) {
    const Vec2 origin = transform().position().xy();
    std::uniform_real_distribution<float> unit(0.f, 1.f);
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        Particle p;
        p.position = origin;
        // A direction of 90 with a spread of 60 gives angles from 60 to 120 degrees.
        const float deg = direction + (unit(rng_) - 0.5f) * spread;
        const float rad = deg * 3.14159265f / 180.f;
        const float speed = startSpeed * (0.6f + 0.4f * unit(rng_));
        p.velocity = {std::cos(rad) * speed, std::sin(rad) * speed};
        p.lifetime = std::max(0.01f, lifetime * (0.8f + 0.4f * unit(rng_)));
        p.rotation = unit(rng_) * 360.f;
        p.spin = (unit(rng_) * 2 - 1) * maxSpin;
        // The min guards against the product rounding up to the palette's size.
        if (!palette.empty()) p.tint = palette[std::min(palette.size() - 1, static_cast<size_t>(unit(rng_) * palette.size()))];
        particles_.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity = p.velocity + gravity * dt;
        p.position = p.position + p.velocity * dt;
        p.rotation += p.spin * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!emitting()) return;
    elapsed_ += dt;
    pending_ += rate * dt;
    // At rate 40 and 60 steps a second, about 0.67 builds up per step: the second step reaches
    // 1.33, emits one and keeps 0.33.
    const int n = static_cast<int>(pending_);
    pending_ -= static_cast<float>(n);
    if (n > 0) Emit(n);
}

}  // namespace engine
