#pragma once
// The tutorial runner of the game scene: holds every tutorial (read from the tutorial file at
// scene start), starts the ones of a classic level when level progression asks, and ends a
// run as soon as its level is over (board reset, level won, or the player went home).
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Json.h"
#include "engine/core/Object.h"
#include "tutorial/Tutorial.h"
#include "tutorial/TutorialHand.h"

namespace Puzzle {
class Branch;
class GameController;
}

namespace Tutorial {

class TutorialManager : public engine::Component {
public:
    static inline engine::Ref<TutorialManager> _instance;
    static TutorialManager* Instance() { return _instance.get(); }

    std::vector<engine::Ref<Tutorial>> tutorials;
    /// The board and the hand given to the tutorials read from the file.
    engine::Ref<Puzzle::GameController> game;
    engine::Ref<TutorialHand> hand;
    /// The tutorial file under the packaged resources; empty: read none.
    std::string dataPath = "Tutorials.json";

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// Runs every tutorial of `tutorials`, in list order, whose level is `currentLevel`.
    void CheckTutorial(int currentLevel);
    /// The player left the level (home): every run ends, and a start still pending for this
    /// level (the 0.25 s after it was built) does nothing.
    void EndAll();
    /// Reads tutorials from a tutorial file's text; entries with errors are skipped (logged).
    void Load(const std::string& text);

    /// The run to report: the running tutorial, else the last one still holding its level.
    Tutorial* Current() const;
    /// The branch a running step points the hand at, or null.
    Puzzle::Branch* PointedBranch() const;
    /// {"running", "name", "level", "task", "taskName", "kind", "hand": {"active", "x", "y",
    /// "branch", "object"}}: the running tutorial (name and task null when none runs), its task,
    /// and where the hand points (screen pixels; the board index of the branch or the name of
    /// the interface object the task waits on).
    engine::Json Dump() const;

private:
    void EndFinishedLevels();
    int _leftSerial = -1;
    int _dumpId = 0;
};

}  // namespace Tutorial
