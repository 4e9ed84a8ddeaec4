/*
 * Runs a timed coroutine whose handle Cancel() can stop; Process() cancels first, so a restart
 * does not leave two waits running.
 */
#include "tutorial/Tasks/TutorialWait.h"

namespace Tutorial::Tasks {

void TutorialWait::Process() {
    Cancel();
    _routine = StartCoroutine(WaitRoutine());
}

engine::Routine TutorialWait::WaitRoutine() {
    co_await engine::WaitForSecondsRealtime(waitTime);
    // Cleared first, so a Cancel() made during Complete() does not stop the routine it runs in.
    _routine = {};
    Complete();
}

void TutorialWait::Cancel() {
    if (_routine) StopCoroutine(_routine);
    _routine = {};
}

}  // namespace Tutorial::Tasks
