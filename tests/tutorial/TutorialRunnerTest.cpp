// The runner: order of tasks, completions from the wrong task, tutorials with no tasks, and the
// end of a run with its level.
#include <gtest/gtest.h>

#include "engine/core/Tween.h"
#include "tutorial/Tasks/TutorialClickOnBranch.h"
#include "tutorial/TutorialFixture.h"

namespace tutorial_test {
namespace {

// Completes as often as it is told to, every time it is processed.
class EchoTask : public Tutorial::TutorialTask {
public:
    // 0 makes a task that waits for good, 1 an ordinary one, and 2 a task that reports its end
    // once too often.
    int completions = 1;
    int processed = 0;
    // Complete is called from inside Process, so a chain of such tasks runs to its end within one
    // CheckTutorial call and the tests need no frames in between.
    void Process() override {
        ++processed;
        for (int i = 0; i < completions; ++i) Complete();
    }
    const char* Kind() const override { return "EchoTask"; }
};

// Builds tutorials directly from objects where the order of tasks is the point, and uses Load from
// the base fixture where real task kinds are needed. After Make a test must run one frame before
// CheckTutorial, so that the tutorial has wired its tasks.
class TutorialRunnerTest : public TutorialFixture {
protected:
    // A tutorial object with one EchoTask child per entry (its completion count).
    Tutorial::Tutorial& Make(const std::string& name, int level, const std::vector<int>& completions) {
        engine::Runtime::BuildGuard guard;
        auto* root = engine::GameObject::Create(name, &manager->transform());
        auto* t = root->AddComponent<Tutorial::Tutorial>();
        // This is the number CheckTutorial is matched against: a tutorial made with level 2 starts
        // on CheckTutorial(2).
        t->tutorialId = level;
        t->hand = hand;
        t->game = game;
        for (size_t i = 0; i < completions.size(); ++i) {
            // The child's name, such as Chain_0, is what the log entries show and what the tests
            // look for.
            auto* task = engine::GameObject::Create(name + "_" + std::to_string(i), &root->transform())
                             ->AddComponent<EchoTask>();
            task->completions = completions[i];
            echoes.push_back(task);
        }
        manager->tutorials.emplace_back(t);
        return *t;
    }
    // Tasks in the order they were made, counted on across several Make calls. The pointers do not
    // own the tasks, which belong to their game objects.
    std::vector<EchoTask*> echoes;
};

TEST_F(TutorialRunnerTest, TasksRunInHierarchyOrder) {
    BuildLevelOne();
    Make("Chain", 1, {1, 1, 1});
    Frames(1);  // scene start of the new objects: the tutorial wires its tasks
    manager->CheckTutorial(1);
    EXPECT_EQ(log->Count("Start running tutorial Chain"), 1);
    std::vector<std::string> completed;
    // rfind with position 0 tests whether the entry starts with the prefix. The prefix is 17
    // characters long, so substr(17) leaves the task's name.
    for (const auto& e : log->entries())
        if (e.text.rfind("On Complete from ", 0) == 0) completed.push_back(e.text.substr(17));
    EXPECT_EQ(completed, (std::vector<std::string>{"Chain_0", "Chain_1", "Chain_2"}));
    EXPECT_FALSE(Only().IsRunning());
}

TEST_F(TutorialRunnerTest, ATaskCompletingTwiceDoesNotSkipTheTaskAfterIt) {
    BuildLevelOne();
    // When Twice_0 completes for the second time the runner already stands at task 1. Counting
    // that completion would end Twice_1 unasked and process Twice_2, so the runner must check who
    // is reporting.
    Make("Twice", 1, {2, 0, 1});  // the second task waits (it never completes by itself)
    Frames(1);
    manager->CheckTutorial(1);
    EXPECT_EQ(echoes[1]->processed, 1);
    EXPECT_EQ(echoes[2]->processed, 0) << "the second completion of the first task skipped the waiting one";
    EXPECT_EQ(Only().currentTask(), 1);
    EXPECT_EQ(log->CountContaining("ignored a completion from Twice_0"), 1);
    EXPECT_EQ(Completions("Twice_0"), 1);
}

TEST_F(TutorialRunnerTest, ATutorialWithNoTasksLogsAndDoesNotRun) {
    BuildLevelOne();
    auto& empty = Make("Empty", 1, {});
    Frames(1);
    manager->CheckTutorial(1);
    EXPECT_EQ(log->Count(engine::LogLevel::Error, "Tutorial Empty has no tasks; it does not run"), 1);
    EXPECT_FALSE(log->Contains("Start running tutorial Empty"));
    EXPECT_FALSE(empty.IsRunning());
}

TEST_F(TutorialRunnerTest, TutorialsOfTheSameLevelAllRunInListOrderAndOthersDoNot) {
    BuildLevelOne();
    // The tutorial for level 3 is made between the two for level 2, so the run has to step over it
    // and still keep the list order.
    Make("First", 2, {1});
    Make("Other", 3, {1});
    Make("Second", 2, {1});
    Frames(1);
    manager->CheckTutorial(2);
    std::vector<std::string> started;
    // The same prefix test as above, here with a prefix of 23 characters.
    for (const auto& e : log->entries())
        if (e.text.rfind("Start running tutorial ", 0) == 0) started.push_back(e.text.substr(23));
    EXPECT_EQ(started, (std::vector<std::string>{"First", "Second"}));
}

TEST_F(TutorialRunnerTest, ALevelFromTheGameConfigurationIsReadWhenTheLevelStarts) {
    BuildLevelOne();
    manager->Load(R"({"tutorials": [{"name": "Aid", "levelFrom": "LevelForUndoHelper", "tasks": [{"kind": "TutorialWait"}]}]})");
    auto& config = Consts::GameConfig::Instance();
    // The configuration is one shared instance, so the old value is kept and put back at the end;
    // otherwise the 4 would reach later tests.
    const int configured = config.LevelForUndoHelper;
    config.LevelForUndoHelper = 4;  // as a remote value would set it after the file was read
    manager->CheckTutorial(3);
    EXPECT_FALSE(log->Contains("Start running tutorial Aid"));
    manager->CheckTutorial(4);
    EXPECT_TRUE(log->Contains("Start running tutorial Aid"));
    config.LevelForUndoHelper = configured;
}

// A step pointing at branch 0, then a wait, with the other branches locked.
const std::string kPointAndWait = Toggle(1, false) + "," + Toggle(2, false) + "," + Click(0, "Pick") +
                                  R"(, {"name": "Hold", "kind": "TutorialWait", "waitTime": 30})";

TEST_F(TutorialRunnerTest, AReplayEndsTheRunAndTheNewRunAdvancesOncePerTap) {
    BuildLevelOne();
    Load(kPointAndWait);
    manager->CheckTutorial(1);
    ASSERT_TRUE(Only().IsRunning());
    // Kept to look at the same branch object after the rebuild, when B(0) may be a different one
    // from the pool.
    Puzzle::Branch* oldFirst = &B(0);

    BuildLevelOne();  // replay: the board is reset and built again from the pooled branches
    EXPECT_FALSE(Only().IsActiveRun());
    EXPECT_FALSE(oldFirst->OnClickTutorial) << "a pooled branch keeps no listener of the old run";
    EXPECT_FALSE(handObject->activeSelf());
    // Branches 1 and 2 were locked by the first two tasks; ending the run has to unlock them, or
    // the replayed level could not be played.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(CanTap(i)) << "branch " << i;

    manager->CheckTutorial(1);
    manager->CheckTutorial(1);  // a second start while running replaces the run, it does not double it
    // One start before the replay and two after it.
    EXPECT_EQ(log->Count("Start running tutorial T"), 3);
    Press(0);
    // Three starts but one completion for one tap: a listener left over from an earlier run would
    // have added another.
    EXPECT_EQ(Completions("Pick"), 1);
    // The two toggles are tasks 0 and 1 and Pick is 2, so 3 is the wait that follows.
    EXPECT_EQ(Only().currentTask(), 3);
    EXPECT_EQ(B(0).OnClickTutorial, nullptr);
}

TEST_F(TutorialRunnerTest, GoingHomeEndsTheRunRestoresTheBranchesAndCancelsADueStart) {
    BuildLevelOne();
    Load(kPointAndWait);
    manager->CheckTutorial(1);
    EXPECT_FALSE(CanTap(1));
    manager->EndAll();  // the lobby
    EXPECT_FALSE(Only().IsActiveRun());
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(CanTap(i)) << "branch " << i;
        EXPECT_FALSE(B(i).OnClickTutorial) << "branch " << i;
    }
    manager->CheckTutorial(1);  // the start planned 0.25 s after the level was built
    // Still the one start from before EndAll: a start that comes due in the lobby is dropped.
    // Building a level lifts this, as the second start below shows.
    EXPECT_EQ(log->Count("Start running tutorial T"), 1);

    Build({{1, 1, 2, 2}, {2, 2, 1, 1}, {}});  // Play: another level
    manager->CheckTutorial(1);
    EXPECT_EQ(log->Count("Start running tutorial T"), 2);
}

TEST_F(TutorialRunnerTest, WinningTheLevelEndsTheRunAndHidesTheHand) {
    Build({{1, 1, 1}, {1}, {}});
    // The third step is not tapped, so the run is still open when the level is won, and its end
    // can only come from the win.
    Load(Click(1, "Pick") + "," + Click(0, "Drop") + "," + Click(2, "Never"));
    manager->CheckTutorial(1);
    Press(1);
    Press(0);  // four of a kind: the level is won at the settle
    // Checked before any time passes: the step completes on the tap itself and does not wait for
    // the birds to settle.
    EXPECT_EQ(Completions("Drop"), 1);
    Advance(2.0);
    EXPECT_FALSE(game->IsPlaying());
    EXPECT_FALSE(Only().IsActiveRun());
    EXPECT_FALSE(handObject->activeSelf());
    EXPECT_FALSE(B(2).OnClickTutorial);
}

TEST_F(TutorialRunnerTest, ABranchOutsideTheBoardAbandonsTheTutorial) {
    BuildLevelOne();
    // The bad step stands second, so the error appears when the run reaches it after a valid tap.
    // The board has branches 0 to 2, and After must not start once the tutorial is abandoned.
    Load(Click(0, "Pick") + "," + Click(7, "Missing") + "," + Click(1, "After"));
    manager->CheckTutorial(1);
    Press(0);
    EXPECT_EQ(log->Count(engine::LogLevel::Error,
                         "Tutorial T abandoned: task Missing names branch 7, but the board has 3 branch(es)"),
              1);
    EXPECT_FALSE(Only().IsActiveRun());
    EXPECT_FALSE(handObject->activeSelf());
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(B(i).OnClickTutorial);
}

TEST_F(TutorialRunnerTest, WhatTheTasksSwitchedOffComesBackWhenTheLevelEnds) {
    BuildLevelOne();
    auto* extra = engine::GameObject::Create("Extra");
    Load(R"({"kind": "TutorialDisableTask", "objects": ["BtnUndo", "Extra"]},
            {"kind": "TutorialDisableComponent", "object": "TutorialCaption", "component": "Text"},
            {"kind": "TutorialRunMonoBehaviorAction", "action": {"name": "ShowCaption", "text": "Hello"}},
            {"kind": "TutorialRunMonoBehaviorAction", "action": {"name": "ShowHint", "at": "BtnUndo"}},
            {"kind": "TutorialWait", "waitTime": 30})");
    manager->CheckTutorial(1);
    EXPECT_FALSE(button->gameObject().activeSelf());
    EXPECT_FALSE(extra->activeSelf());
    // The component's enabled flag and the object's active flag are separate: the caption object
    // is switched on by ShowCaption while its Text stays disabled. Both have to be put back at the
    // end of the level.
    EXPECT_FALSE(captionText->enabled());
    EXPECT_TRUE(caption->activeSelf());
    EXPECT_EQ(captionText->text, "Hello");
    EXPECT_TRUE(hintObject->activeSelf());
    // The run is still in its 30 second wait, so the restoring below is the work of the level's
    // end and not of a finished tutorial.
    BuildLevelOne();  // the level ends (replay)
    EXPECT_TRUE(button->gameObject().activeSelf());
    EXPECT_TRUE(extra->activeSelf());
    EXPECT_TRUE(captionText->enabled());
    EXPECT_FALSE(caption->activeSelf());
    EXPECT_FALSE(hintObject->activeSelf());
}

TEST_F(TutorialRunnerTest, TheDumpNamesTheTutorialItsTaskAndWhereTheHandPoints) {
    BuildLevelOne();
    // With no run going the dump still answers: running is false and name is null, so a reader can
    // ask at any time.
    EXPECT_EQ(manager->Dump()["running"], false);
    EXPECT_TRUE(manager->Dump()["name"].is_null());
    Load(Click(2, "Pick"), 1, "Dumped");
    manager->CheckTutorial(1);
    const engine::Json d = manager->Dump();
    EXPECT_EQ(d["running"], true);
    EXPECT_EQ(d["name"], "Dumped");
    EXPECT_EQ(d["task"], 0);
    EXPECT_EQ(d["taskName"], "Pick");
    EXPECT_EQ(d["kind"], "TutorialClickOnBranch");
    EXPECT_EQ(d["hand"]["active"], true);
    EXPECT_EQ(d["hand"]["branch"], 2);
    // The hand's position is reported in screen coordinates, not in those of the board.
    EXPECT_FLOAT_EQ(d["hand"]["x"].get<float>(), ScreenOf(2).x);
}

}  // namespace
}  // namespace tutorial_test
