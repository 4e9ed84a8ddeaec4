/*
 * Process finds the branch, takes over its tap callback, may set a tap guard on the board and then
 * aims the hand. A tap arrives in OnClick, which removes the callback and guard and completes the
 * task; Cancel removes them without completing. _waiting lets one tap count, and _guarding records
 * that this task set the guard.
 */
#include "tutorial/Tasks/TutorialClickOnBranch.h"

#include "board/GameController.h"
#include "engine/render/Camera.h"
#include "tutorial/Tasks/TaskPoint.h"
#include "tutorial/Tutorial.h"

namespace Tutorial::Tasks {

void TutorialClickOnBranch::Process() {
    auto* branch = ResolveBranch(getBranch);
    if (!branch) return;
    _branch = branch;
    _waiting = true;
    if (auto* tutorial = owner.get()) tutorial->WatchBranch(branch);
    engine::Ref<TutorialClickOnBranch> self(this);
    branch->OnClickTutorial = [self](Puzzle::Branch* tapped) {
        if (auto* task = self.get()) task->OnClick(tapped);
    };
    if (exclusive && getBranch.game) {
        engine::Ref<Puzzle::Branch> only(branch);
        getBranch.game->tapGuard = [only](const Puzzle::Branch* tapped) { return only.get() == tapped; };
        _guarding = true;
    }
    auto* camera = engine::Camera::main();
    // The callback and guard are already in place, so without a hand or camera the task still
    // waits for its tap and can complete.
    if (!hand || !camera) return;
    const TaskPoint point = PointOnBranch(*branch, rotatingAndOffset.get());
    hand->SuggestClickTarget(camera->WorldToScreenPoint(point.world));
    if (point.hasRotation) hand->transform().SetRotation(point.rotation);
}

void TutorialClickOnBranch::OnClick(Puzzle::Branch* branch) {
    if (!_waiting) return;
    _waiting = false;
    ReleaseGuard();
    if (hand) hand->Hide();
    // Cleared before completing: the next task may listen to the same branch.
    if (branch && branch->OnClickTutorial) branch->OnClickTutorial = nullptr;
    Complete();
}

void TutorialClickOnBranch::ReleaseGuard() {
    // Clears the board's guard only if this task set one, so a non-exclusive task leaves another's
    // guard alone.
    if (_guarding && getBranch.game) getBranch.game->tapGuard = nullptr;
    _guarding = false;
}

void TutorialClickOnBranch::Cancel() {
    _waiting = false;
    ReleaseGuard();
    if (auto* branch = _branch.get()) branch->OnClickTutorial = nullptr;
}

}  // namespace Tutorial::Tasks
