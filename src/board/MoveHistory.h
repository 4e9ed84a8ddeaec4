#pragma once
// One tap-move, for undo: both branches and their stacks from before any bird moved.
#include "board/Branch.h"

namespace Puzzle {

struct MoveHistory {
    engine::Ref<Branch> start;
    engine::Ref<Branch> end;
    Branch::Stack startSnapshot;
    Branch::Stack endSnapshot;

    MoveHistory(Branch& from, Branch& to)
        : start(&from), end(&to), startSnapshot(from.Snapshot()), endSnapshot(to.Snapshot()) {}
};

}  // namespace Puzzle
