/*
 * Calls the configured action if there is one, then completes at once either way.
 */
#include "tutorial/Tasks/TutorialRunMonoBehaviorAction.h"

namespace Tutorial::Tasks {

void TutorialRunMonoBehaviorAction::Process() {
    if (action) action();
    Complete();
}

}  // namespace Tutorial::Tasks
