#include "tutorial/Tasks/TutorialWaitUtil.h"

namespace Tutorial::Tasks {

void TutorialWaitUtil::Process() {
    Cancel();
    _done = false;
    _routine = StartCoroutine(PollRoutine());
}

engine::Routine TutorialWaitUtil::PollRoutine() {
    co_await engine::WaitForSeconds(FIRST_CHECK);
    while (true) {
        CheckResult();
        if (_done) co_return;
        // A zero or negative interval polls every frame rather than spinning in one.
        if (interval > 0) co_await engine::WaitForSeconds(interval);
        else co_await engine::NextFrame();
    }
}

void TutorialWaitUtil::CheckResult() {
    if (_done || !condition || !condition()) return;
    _done = true;
    _routine = {};  // the routine ends on its own once this returns
    Complete();
}

void TutorialWaitUtil::Cancel() {
    if (_routine) StopCoroutine(_routine);
    _routine = {};
}

}  // namespace Tutorial::Tasks
