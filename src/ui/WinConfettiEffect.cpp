/*
 * Switches a set of confetti objects on with their particles playing, and off again, skipping
 * empty references.
 */
#include "ui/WinConfettiEffect.h"

#include "engine/render/ParticleSystem.h"

void WinConfettiEffect::Show(bool loop) {
    for (const auto& ref : ConfettiObjects) {
        engine::GameObject* go = ref.get();
        if (!go) continue;
        go->SetActive(true);
        auto* ps = go->GetComponent<engine::ParticleSystem>();
        if (!ps) continue;
        // Show(false) does not clear the flag, so a system set looping by an earlier call keeps
        // looping.
        if (loop) ps->loop = true;
        ps->Play();
    }
}

void WinConfettiEffect::Hide() {
    for (const auto& ref : ConfettiObjects) {
        engine::GameObject* go = ref.get();
        if (!go) continue;
        for (auto* ps : go->GetComponentsInChildren<engine::ParticleSystem>(true)) ps->Stop(true);
        go->SetActive(false);
    }
}
