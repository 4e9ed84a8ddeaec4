#pragma once
// One scripted tutorial: an ordered list of tasks (the task components on its active
// descendants, depth first) that run one after the other at the start of a classic level.
//
// A run lasts as long as its level: when the board is reset (replay, another level) or the level
// is won, or the player goes home, End() stops the running task, clears the branch listeners
// the tasks set, hides the hand and puts back what the tasks switched off. Running it again
// first ends the run before.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "tutorial/TutorialHand.h"

namespace Puzzle {
class Branch;
class GameController;
}  // namespace Puzzle

namespace Tutorial {

class TutorialTask;

class Tutorial : public engine::Component {
public:
    /// The classic level number (from 1) at whose start this tutorial runs.
    int tutorialId = 0;
    std::vector<engine::Ref<TutorialTask>> tasks;
    engine::Ref<TutorialHand> hand;
    /// When set, gives the level instead of tutorialId, read when the level starts (a level
    /// taken from the game configuration, such as the first level with the undo button).
    std::function<int()> levelFrom;
    int Level() const { return levelFrom ? levelFrom() : tutorialId; }
    /// The board the tasks' branch references and conditions read.
    engine::Ref<Puzzle::GameController> game;

    void Awake() override;
    void Start() override;

    void Run();
    void NextTask(TutorialTask* from);
    /// Ends the run (a no-op when it is not running or already ended).
    void End();
    /// Logs the reason as an error and ends the run: a task cannot go on.
    void Abandon(const std::string& reason);

    /// True from Run() until the last task completes or the run ends.
    bool IsRunning() const { return _running; }
    /// True from Run() until End(): a finished run keeps what it changed until its level ends.
    bool IsActiveRun() const { return _activeRun; }
    /// Whether the board has moved on from the level this run started in.
    bool LevelEnded() const;
    int currentTask() const { return _currentTask; }
    int numberTask() const { return _numberTask; }
    TutorialTask* RunningTask() const;

    // For tasks: what to undo when the run ends, and branches whose tutorial listener they set.
    void AddRestore(std::function<void()> restore) { _restore.push_back(std::move(restore)); }
    void WatchBranch(Puzzle::Branch* branch);

private:
    void Setup();
    void CollectTasks();

    int _currentTask = 0;
    int _numberTask = 0;
    bool _setUp = false;
    bool _running = false;
    bool _activeRun = false;
    int _serial = 0;
    std::vector<std::function<void()>> _restore;
    std::vector<engine::Ref<Puzzle::Branch>> _watched;
};

}  // namespace Tutorial
