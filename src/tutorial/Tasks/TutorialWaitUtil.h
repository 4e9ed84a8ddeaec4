#pragma once
// Polls a condition 1 s after it starts and then every `interval` seconds (game time);
// completes when it holds. A condition that already holds still waits the first second.
#include <functional>

#include "engine/core/Routine.h"
#include "tutorial/TutorialTask.h"

namespace Tutorial::Tasks {

class TutorialWaitUtil : public TutorialTask {
public:
    static constexpr float FIRST_CHECK = 1;

    std::function<bool()> condition;
    float interval = 0.1f;

    void Process() override;
    void CheckResult();
    void Cancel() override;
    const char* Kind() const override { return "TutorialWaitUtil"; }

private:
    engine::Routine PollRoutine();
    engine::RoutineHandle _routine;
    bool _done = false;
};

}  // namespace Tutorial::Tasks
