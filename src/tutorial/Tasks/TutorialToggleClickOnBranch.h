#pragma once
// Holds a branch on the board (no tap picks it up; it still takes birds) or lets it go, and
// completes. A branch held is let go when the run ends while its level is still on the board.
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
