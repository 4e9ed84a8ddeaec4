#pragma once
// Runs a configured action (from the tutorial file's fixed set) and completes.
#include <functional>

#include "tutorial/TutorialTask.h"

namespace Tutorial::Tasks {

class TutorialRunMonoBehaviorAction : public TutorialTask {
public:
    std::function<void()> action;

    void Process() override;
    const char* Kind() const override { return "TutorialRunMonoBehaviorAction"; }
};

}  // namespace Tutorial::Tasks
