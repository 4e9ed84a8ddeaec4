/*
 * Runs the tasks one at a time and undoes their effects when the level is over. Run starts task 0;
 * each task reports back through OnComplete, which leads to NextTask and the next Process call.
 * _running covers the stretch where tasks are in progress, while _activeRun lasts until End, so a
 * finished run still has its listeners and restores to clear. Abandon logs and goes through the
 * same End.
 */
#include "tutorial/Tutorial.h"

#include <algorithm>

#include "board/Branch.h"
#include "board/GameController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Tween.h"
#include "tutorial/TutorialTask.h"

namespace Tutorial {

void Tutorial::Awake() { CollectTasks(); }

void Tutorial::Start() { Setup(); }

void Tutorial::CollectTasks() {
    tasks.clear();
    for (auto* task : gameObject().GetComponentsInChildren<TutorialTask>()) tasks.emplace_back(task);
}

// Called from both Start and Run, since a run may come before Start; only the first call does the
// wiring. The task count is fixed here, so tasks added to the list later do not run.
void Tutorial::Setup() {
    if (_setUp) return;
    _setUp = true;
    _numberTask = static_cast<int>(tasks.size());
    engine::Ref<Tutorial> self(this);
    for (auto& task : tasks) {
        if (!task) continue;
        task->hand = hand;
        task->owner = self;
        task->OnComplete = [self](TutorialTask* from) {
            if (auto* t = self.get()) t->NextTask(from);
        };
        task->OnAbandon = [self](const std::string& reason) {
            if (auto* t = self.get()) t->Abandon(reason);
        };
    }
}

TutorialTask* Tutorial::RunningTask() const {
    if (!_running || _currentTask < 0 || _currentTask >= static_cast<int>(tasks.size())) return nullptr;
    return tasks[static_cast<size_t>(_currentTask)].get();
}

void Tutorial::Run() {
    Setup();
    End();  // a run still going (a replay) ends before the new one starts
    if (_numberTask == 0) {
        engine::Log::Error("Tutorial " + gameObject().name() + " has no tasks; it does not run");
        return;
    }
    // LevelEnded compares the board's serial with this one to notice a reset.
    _serial = game ? game->LevelSerial() : 0;
    _running = _activeRun = true;
    engine::Log::Info("Start running tutorial " + gameObject().name());
    _currentTask = 0;
    if (auto* task = RunningTask()) task->Process();
}

void Tutorial::NextTask(TutorialTask* from) {
    const std::string name = from ? from->gameObject().name() : std::string("(none)");
    // Only the running task moves the tutorial on: a task completing twice must not skip one.
    if (!_running || !from || from != RunningTask()) {
        engine::Log::Warning("Tutorial " + gameObject().name() + ": ignored a completion from " + name +
                             ", which is not the running task");
        return;
    }
    engine::Log::Info("On Complete from " + name);
    ++_currentTask;
    if (_currentTask < _numberTask) {
        if (auto* task = RunningTask()) task->Process();
    } else {
        _running = false;  // done; what it changed stays until its level ends
    }
}

void Tutorial::End() {
    if (!_activeRun) return;
    // Must come before _running is cleared, because RunningTask returns null once it is false.
    if (auto* task = RunningTask()) task->Cancel();
    _running = false;
    _activeRun = false;
    for (auto& branch : _watched)
        if (auto* b = branch.get()) b->OnClickTutorial = nullptr;
    _watched.clear();
    if (auto* h = hand.get()) h->Hide();
    // Moved to a local first, so a restore that calls AddRestore or End does not alter the list
    // being walked. They run last to first: changes made A then B are undone B then A.
    auto restore = std::move(_restore);
    _restore.clear();
    for (auto it = restore.rbegin(); it != restore.rend(); ++it)
        if (*it) (*it)();
}

void Tutorial::Abandon(const std::string& reason) {
    engine::Log::Error("Tutorial " + gameObject().name() + " abandoned: " + reason);
    End();
}

bool Tutorial::LevelEnded() const {
    if (!game) return false;  // a tutorial without a board ends only when told
    return game->LevelSerial() != _serial || !game->IsPlaying();
}

void Tutorial::WatchBranch(Puzzle::Branch* branch) {
    if (!branch) return;
    if (std::find(_watched.begin(), _watched.end(), engine::Ref<Puzzle::Branch>(branch)) == _watched.end())
        _watched.emplace_back(branch);
}

}  // namespace Tutorial
