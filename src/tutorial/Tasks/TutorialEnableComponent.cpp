/*
 * Enables the component if it still exists, and completes either way.
 */
#include "tutorial/Tasks/TutorialEnableComponent.h"

namespace Tutorial::Tasks {

void TutorialEnableComponent::Process() {
    if (auto* c = component.get()) c->SetEnabled(true);
    Complete();
}

}  // namespace Tutorial::Tasks
