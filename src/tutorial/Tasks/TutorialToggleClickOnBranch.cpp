#include "tutorial/Tasks/TutorialToggleClickOnBranch.h"

#include "board/Branch.h"
#include "board/GameController.h"
#include "tutorial/Tutorial.h"

namespace Tutorial::Tasks {

void TutorialToggleClickOnBranch::Process() {
    auto* branch = ResolveBranch(getBranch);
    if (!branch) return;
    if (enable) {
        branch->EnableEvent();
    } else {
        branch->DisableEvent();
        if (auto* tutorial = owner.get()) {
            // Only on the same level still in play: a reset branch is already selectable, and a
            // won level keeps every branch locked.
            engine::Ref<Puzzle::Branch> ref(branch);
            engine::Ref<Puzzle::GameController> game = getBranch.game;
            const int serial = game ? game->LevelSerial() : 0;
            tutorial->AddRestore([ref, game, serial] {
                auto* g = game.get();
                if (auto* b = ref.get(); b && g && g->LevelSerial() == serial && g->IsPlaying()) b->EnableEvent();
            });
        }
    }
    Complete();
}

}  // namespace Tutorial::Tasks
