#pragma once
// Points the hand at a branch and waits for a tap on it. The game controller has already
// handled the tap by then, so the pointed tap both plays (selects or moves) and advances,
// valid move or not.
#include "board/Branch.h"
#include "tutorial/GetBranch.h"
#include "tutorial/TutorialTask.h"

namespace Tutorial::Tasks {

class TutorialClickOnBranch : public TutorialTask {
public:
    GetBranch getBranch;
    engine::Ref<engine::GameObject> rotatingAndOffset;
    /// While waiting, the board ignores taps on every other branch (so a stray tap cannot drop
    /// the selection the step is about).
    bool exclusive = false;

    void Process() override;
    void OnClick(Puzzle::Branch* branch);
    void Cancel() override;
    const char* Kind() const override { return "TutorialClickOnBranch"; }
    Puzzle::Branch* PointedBranch() const override { return _waiting ? _branch.get() : nullptr; }

private:
    void ReleaseGuard();
    engine::Ref<Puzzle::Branch> _branch;
    bool _guarding = false;
    bool _waiting = false;
};

}  // namespace Tutorial::Tasks
