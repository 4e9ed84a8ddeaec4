/*
 * Passes a component's registration, enabling and routine calls on to the World, while the
 * component keeps only its own flags.
 */
#include "engine/core/Component.h"

#include "engine/core/World.h"

namespace engine {

Component::~Component() {
    if (World::Exists()) World::Get().UnregisterComponent(this);
}

Transform& Component::transform() const { return gameObject_->transform(); }

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    // Set before the World is told, so that isActiveAndEnabled already gives the new answer during
    // the notification.
    enabled_ = value;
    World::Get().ComponentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && !destroyed_ && gameObject_->activeInHierarchy(); }

RoutineHandle Component::StartCoroutine(Routine routine) { return World::Get().StartRoutine(*this, std::move(routine)); }

void Component::StopCoroutine(RoutineHandle handle) { World::Get().StopRoutine(handle); }

void Component::StopAllCoroutines() { World::Get().StopRoutinesOf(*this); }

}  // namespace engine
