/*
 * Declares a delay task that keeps a handle to its pending coroutine, so the wait can be stopped
 * or restarted before it completes.
 */
#pragma once
// Completes waitTime seconds later (real time).
#include "engine/core/Routine.h"
#include "tutorial/TutorialTask.h"

namespace Tutorial::Tasks {

class TutorialWait : public TutorialTask {
public:
    float waitTime = 1;

    void Process() override;
    void Cancel() override;
    const char* Kind() const override { return "TutorialWait"; }

private:
    engine::Routine WaitRoutine();
    engine::RoutineHandle _routine;
};

}  // namespace Tutorial::Tasks
