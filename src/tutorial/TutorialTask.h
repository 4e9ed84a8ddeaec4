#pragma once
// The base of every tutorial task. Its tutorial gives it the shared hand and listens to
// OnComplete; Process() starts the task, and the task completes by raising OnComplete(this).
// Cancel() stops whatever the task still waits for (routines, listeners, the hand's glide)
// without completing it: the tutorial calls it when it ends early.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "tutorial/GetBranch.h"
#include "tutorial/TutorialHand.h"

namespace Puzzle {
class Branch;
}

namespace Tutorial {

class Tutorial;

class TutorialTask : public engine::Component {
public:
    engine::Ref<TutorialHand> hand;
    std::function<void(TutorialTask*)> OnComplete;
    /// Ends the tutorial early, with the reason (set with OnComplete).
    std::function<void(const std::string& reason)> OnAbandon;
    /// The tutorial that runs this task (set with OnComplete).
    engine::Ref<Tutorial> owner;

    virtual void Process() = 0;
    virtual void Cancel() {}
    /// The task's kind as named in the tutorial file.
    virtual const char* Kind() const = 0;
    /// The branch the hand is about, for automation (null when the task points at none).
    virtual Puzzle::Branch* PointedBranch() const { return nullptr; }
    /// The interface object the hand is about, for automation.
    virtual engine::GameObject* PointedObject() const { return nullptr; }

protected:
    void Complete();
    /// The branch of the reference; when there is none, logs an error and abandons the tutorial.
    Puzzle::Branch* ResolveBranch(const GetBranch& ref);
};

}  // namespace Tutorial
