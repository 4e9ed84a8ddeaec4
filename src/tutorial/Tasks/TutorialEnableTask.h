#pragma once
// Activates scene objects in list order and completes.
#include <vector>

#include "tutorial/TutorialTask.h"

namespace Tutorial::Tasks {

class TutorialEnableTask : public TutorialTask {
public:
    std::vector<engine::Ref<engine::GameObject>> enableObjects;

    void Process() override;
    const char* Kind() const override { return "TutorialEnableTask"; }
};

}  // namespace Tutorial::Tasks
