/*
 * Lets a task report its completion and turn a branch reference into a branch, ending the tutorial
 * when there is none.
 */
#include "tutorial/TutorialTask.h"

#include <fmt/format.h>

#include "board/GameController.h"
#include "engine/core/Log.h"

namespace Tutorial {

void TutorialTask::Complete() {
    if (OnComplete) OnComplete(this);
}

Puzzle::Branch* TutorialTask::ResolveBranch(const GetBranch& ref) {
    if (auto* branch = ref.Invoke()) return branch;
    const int count = ref.game ? ref.game->BranchCount() : 0;
    const std::string reason =
        fmt::format("task {} names branch {}, but the board has {} branch(es)", gameObject().name(), ref.index, count);
    // Without an owner to abandon, the reason is only logged; either way the caller gets null and
    // must handle it.
    if (owner && OnAbandon) OnAbandon(reason);
    else engine::Log::Error("Tutorial: " + reason);
    return nullptr;
}

}  // namespace Tutorial
