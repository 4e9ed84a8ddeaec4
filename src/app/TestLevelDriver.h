#pragma once
// Drives the stand-alone board test scene from the keyboard until the HUD exists (U undo,
// S shuffle mode, B extra branch, Escape quit), and can play the level by itself (autoplay),
// printing each move.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace Puzzle {
class GameController;
}

namespace app {

class TestLevelDriver : public engine::Component {
public:
    bool autoplay = false;
    /// Print moves and the result on stdout.
    bool verbose = true;
    /// Quit the application once the autoplayed level is won (or cannot be solved).
    bool quitWhenDone = false;
    int level = 1;
    bool won() const { return won_; }

    void Start() override;
    void Update() override;

private:
    engine::Routine Autoplay();
    Puzzle::GameController* Game() const;
    bool won_ = false;
};

}  // namespace app
