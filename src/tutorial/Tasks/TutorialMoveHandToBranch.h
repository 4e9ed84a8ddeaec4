/*
 * Holds the target, offset anchor and glide time for one hand movement; _moving gates what
 * PointedBranch() reports, so Cancel() withdraws the branch just by clearing that flag.
 */
#pragma once
// Glides the hand to a branch; completes when it arrives.
#include "board/Branch.h"
#include "tutorial/GetBranch.h"
#include "tutorial/TutorialTask.h"

namespace Tutorial::Tasks {

class TutorialMoveHandToBranch : public TutorialTask {
public:
    GetBranch branch2;
    engine::Ref<engine::GameObject> branch2Offset;
    float duration = 0.5f;

    void Process() override;
    void OnFinish();
    void Cancel() override { _moving = false; }
    const char* Kind() const override { return "TutorialMoveHandToBranch"; }
    Puzzle::Branch* PointedBranch() const override { return _moving ? _branch.get() : nullptr; }

private:
    // Keeps its value after Cancel(); _moving alone hides it from callers.
    engine::Ref<Puzzle::Branch> _branch;
    bool _moving = false;
};

}  // namespace Tutorial::Tasks
