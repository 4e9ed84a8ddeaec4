/*
 * Deactivates the listed objects that are active and queues a restore for each with the tutorial.
 */
#include "tutorial/Tasks/TutorialDisableTask.h"

#include "engine/core/GameObject.h"
#include "tutorial/Tutorial.h"

namespace Tutorial::Tasks {

void TutorialDisableTask::Process() {
    for (auto& ref : disableObjects) {
        auto* go = ref.get();
        // An object already off gets no restore, so it stays off afterwards; a duplicate entry is
        // skipped likewise.
        if (!go || !go->activeSelf()) continue;
        go->SetActive(false);
        if (auto* tutorial = owner.get())
            tutorial->AddRestore([ref] {
                if (auto* back = ref.get()) back->SetActive(true);
            });
    }
    Complete();
}

}  // namespace Tutorial::Tasks
