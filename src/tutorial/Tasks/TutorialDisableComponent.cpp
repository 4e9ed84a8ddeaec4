/*
 * Disables a component that exists and is enabled, and queues its restore with the tutorial; in
 * other cases it completes without a change.
 */
#include "tutorial/Tasks/TutorialDisableComponent.h"

#include "tutorial/Tutorial.h"

namespace Tutorial::Tasks {

void TutorialDisableComponent::Process() {
    if (auto* c = component.get(); c && c->enabled()) {
        c->SetEnabled(false);
        if (auto* tutorial = owner.get())
            tutorial->AddRestore([ref = component] {
                if (auto* back = ref.get()) back->SetEnabled(true);
            });
    }
    Complete();
}

}  // namespace Tutorial::Tasks
