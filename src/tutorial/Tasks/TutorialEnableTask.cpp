/*
 * Activates the listed objects, skipping those that are gone, and queues no restore.
 */
#include "tutorial/Tasks/TutorialEnableTask.h"

#include "engine/core/GameObject.h"

namespace Tutorial::Tasks {

void TutorialEnableTask::Process() {
    for (auto& ref : enableObjects)
        if (auto* go = ref.get()) go->SetActive(true);
    Complete();
}

}  // namespace Tutorial::Tasks
