#pragma once
// Where a task points the hand at a branch: the branch's world position plus the offset
// anchor's world position, with the anchor's x and rotation mirrored for right-hand branches
// (one offset, written for the left column, points the same way into both columns).
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace Puzzle {
class Branch;
}

namespace Tutorial::Tasks {

struct TaskPoint {
    engine::Vec3 world;
    float rotation = 0;
    bool hasRotation = false;
};

TaskPoint PointOnBranch(const Puzzle::Branch& branch, const engine::GameObject* anchor);

}  // namespace Tutorial::Tasks
