/*
 * Hands one step of a tutorial over to a tap on a branch. Process puts a callback on the branch,
 * may limit the board's taps to it, and sets the hand to follow it on screen. The tap runs
 * OnClick, which takes these back and completes the task; Cancel takes back the callback and the
 * guard without completing.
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
    // The callback lives on the branch, so it keeps a Ref to the task and checks it at tap time
    // instead of capturing this.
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
    // The tap listener is already in place, so without a hand or camera the step shows nothing but
    // can still be completed.
    if (!hand || !camera) return;
    const TaskPoint point = PointOnBranch(*branch, rotatingAndOffset.get());
    hand->SuggestClickTarget(camera->WorldToScreenPoint(point.world));
    if (point.hasRotation) hand->transform().SetRotation(point.rotation);
    // The branch moves on screen when the window changes shape: the hand goes with it.
    engine::Ref<Puzzle::Branch> pointed(branch);
    engine::Ref<engine::GameObject> anchor = rotatingAndOffset;
    hand->Follow([pointed, anchor]() -> std::optional<engine::Vec3> {
        auto* b = pointed.get();
        auto* cam = engine::Camera::main();
        if (!b || !cam) return std::nullopt;
        return cam->WorldToScreenPoint(PointOnBranch(*b, anchor.get()).world);
    });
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
    // _guarding records that this task set the guard; without it, a task that never did would
    // clear another's.
    if (_guarding && getBranch.game) getBranch.game->tapGuard = nullptr;
    _guarding = false;
}

void TutorialClickOnBranch::Cancel() {
    _waiting = false;
    ReleaseGuard();
    if (auto* branch = _branch.get()) branch->OnClickTutorial = nullptr;
}

}  // namespace Tutorial::Tasks
