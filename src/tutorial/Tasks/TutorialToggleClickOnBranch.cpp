#include "tutorial/Tasks/TutorialToggleClickOnBranch.h"

#include "board/Branch.h"
#include "board/GameController.h"
#include "tutorial/Tutorial.h"

namespace Tutorial::Tasks {

void TutorialToggleClickOnBranch::Process() {
    auto* branch = ResolveBranch(getBranch);
    auto* game = getBranch.game.get();
    if (!branch || !game) return;
    game->Hold(*branch, !enable);
    if (!enable)
        if (auto* tutorial = owner.get()) {
            // Only on the same level: a reset board holds nothing, and its branch may be another
            // level's by now.
            engine::Ref<Puzzle::Branch> ref(branch);
            engine::Ref<Puzzle::GameController> board = getBranch.game;
            const int serial = game->LevelSerial();
            tutorial->AddRestore([ref, board, serial] {
                auto* g = board.get();
                if (auto* b = ref.get(); b && g && g->LevelSerial() == serial) g->Hold(*b, false);
            });
        }
    Complete();
}

}  // namespace Tutorial::Tasks
