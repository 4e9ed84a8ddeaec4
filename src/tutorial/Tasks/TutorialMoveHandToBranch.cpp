/*
 * Turns the branch's world position into a screen point and sends the hand there; the end of the
 * move reaches OnFinish, which completes the task.
 */
#include "tutorial/Tasks/TutorialMoveHandToBranch.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "tutorial/Tasks/TaskPoint.h"

namespace Tutorial::Tasks {

namespace {
std::string Text(engine::Vec3 v) { return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z); }
}  // namespace

void TutorialMoveHandToBranch::Process() {
    auto* branch = ResolveBranch(branch2);
    if (!branch) return;
    auto* camera = engine::Camera::main();
    if (!camera) return;  // nothing to aim with: the task waits for ever, as a missing tap would
    _branch = branch;
    // Only the position is used here; the anchor's rotation is not applied to the hand.
    const engine::Vec3 target = camera->WorldToScreenPoint(PointOnBranch(*branch, branch2Offset.get()).world);
    engine::Log::Info(fmt::format("MOVE FROM: {} TO: {}", Text(transform().position()), Text(target)));
    if (!hand) return;
    // Set before MoveTo, so that even a callback run from inside that call would get past the
    // check in OnFinish.
    _moving = true;
    engine::Ref<TutorialMoveHandToBranch> self(this);
    hand->MoveTo(target, duration, [self] {
        if (auto* task = self.get()) task->OnFinish();
    });
}

void TutorialMoveHandToBranch::OnFinish() {
    // A repeated finish is ignored, so the task completes once per move.
    if (!_moving) return;
    _moving = false;
    Complete();
}

}  // namespace Tutorial::Tasks
