#pragma once
// Deactivates scene objects in list order and completes; the tutorial activates again, when
// its level ends, those it switched off.
#include <vector>

#include "tutorial/TutorialTask.h"

namespace Tutorial::Tasks {

class TutorialDisableTask : public TutorialTask {
public:
    std::vector<engine::Ref<engine::GameObject>> disableObjects;

    void Process() override;
    const char* Kind() const override { return "TutorialDisableTask"; }
};

}  // namespace Tutorial::Tasks
