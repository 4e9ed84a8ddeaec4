/*
 * Works out where the hand goes from a branch and an optional anchor; without an anchor it is the
 * branch's own position, with no rotation to apply.
 */
#include "tutorial/Tasks/TaskPoint.h"

#include "board/Branch.h"

namespace Tutorial::Tasks {

TaskPoint PointOnBranch(const Puzzle::Branch& branch, const engine::GameObject* anchor) {
    TaskPoint p{branch.transform().position()};
    if (!anchor) return p;
    engine::Vec3 offset = anchor->transform().position();
    float rotation = anchor->transform().rotation();
    if (branch.direction == Puzzle::BranchDirection::RIGHT) {
        // For a RIGHT branch at (5, 0), an anchor at (2, 1) turned by 30 gives (3, 1) and -30.
        offset.x = -offset.x;
        rotation = -rotation;
    }
    p.world = p.world + offset;
    p.rotation = rotation;
    p.hasRotation = true;
    return p;
}

}  // namespace Tutorial::Tasks
