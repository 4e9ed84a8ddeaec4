#pragma once
// Makes a branch selectable or unselectable and completes. A branch made unselectable is made
// selectable again when the run ends while its level is still being played.
#include "tutorial/GetBranch.h"
#include "tutorial/TutorialTask.h"

namespace Tutorial::Tasks {

class TutorialToggleClickOnBranch : public TutorialTask {
public:
    bool enable = false;
    GetBranch getBranch;

    void Process() override;
    const char* Kind() const override { return "TutorialToggleClickOnBranch"; }
};

}  // namespace Tutorial::Tasks
