/*
 * Forwards a component's requests to the Runtime, which keeps track of components and routines;
 * only the enabled flag is changed here.
 */
#include "engine/core/Component.h"

#include "engine/core/Runtime.h"

namespace engine {

Component::~Component() {
    // A component may outlive the Runtime at shutdown, so its existence is checked first.
    if (Runtime::Exists()) Runtime::Get().UnregisterComponent(this);
}

Transform& Component::transform() const { return gameObject_->transform(); }

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    // Set before the call, so the Runtime sees the new value.
    enabled_ = value;
    Runtime::Get().ComponentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && !destroyed_ && gameObject_->activeInHierarchy(); }

RoutineHandle Component::StartCoroutine(Routine routine) { return Runtime::Get().StartRoutine(*this, std::move(routine)); }

void Component::StopCoroutine(RoutineHandle handle) { Runtime::Get().StopRoutine(handle); }

void Component::StopAllCoroutines() { Runtime::Get().StopRoutinesOf(*this); }

}  // namespace engine
