/*
 * Stores parameter values under hashed names and tells the controller, if one is set, about a new
 * value only after storing it, so a callback that reads the animator sees the new state. Update
 * hands the frame's time step to the controller.
 */
#include "engine/render/Animator.h"

#include "engine/core/Time.h"

namespace engine {

int Animator::StringToHash(const std::string& name) {
    // FNV-1a, folded to int: stable across runs and platforms.
    std::uint32_t h = 2166136261u;
    for (unsigned char ch : name) h = (h ^ ch) * 16777619u;
    // The mask clears the sign bit, so an id is never negative.
    return static_cast<int>(h & 0x7fffffff);
}

void Animator::SetTrigger(int id) {
    ++triggers_[id];
    if (controller) controller->OnTrigger(*this, id);
}

void Animator::SetInteger(int id, int value) {
    integers_[id] = value;
    if (controller) controller->OnInteger(*this, id, value);
}

int Animator::GetInteger(int id) const {
    auto it = integers_.find(id);
    return it == integers_.end() ? 0 : it->second;
}

int Animator::TriggerCount(int id) const {
    auto it = triggers_.find(id);
    return it == triggers_.end() ? 0 : it->second;
}

void Animator::Update() {
    if (controller) controller->Tick(*this, Time::deltaTime());
}

}  // namespace engine
