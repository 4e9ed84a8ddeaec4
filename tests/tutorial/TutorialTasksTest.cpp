// What each task kind does and when it completes.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Time.h"
#include "tutorial/TutorialFixture.h"

namespace tutorial_test {
namespace {

class TutorialTasksTest : public TutorialFixture {};

TEST_F(TutorialTasksTest, TheHandPointsAtTheBranchWithItsOffsetMirroredInTheRightColumn) {
    BuildLevelOne();
    // Both steps carry the same offset and rotation, so any difference in where the hand ends up
    // comes from the column. For branch 1 the x offset 1.5 turns into -1.5 and the rotation 30
    // into -30, while y stays 0.25.
    Load(R"({"name": "Left", "kind": "TutorialClickOnBranch", "branch": 0, "offset": [1.5, 0.25], "rotation": 30},
            {"name": "Right", "kind": "TutorialClickOnBranch", "branch": 1, "offset": [1.5, 0.25], "rotation": 30})");
    manager->CheckTutorial(1);
    EXPECT_TRUE(handObject->activeSelf());
    engine::Vec3 at = hand->target();
    EXPECT_FLOAT_EQ(at.x, ScreenOf(0, 1.5f, 0.25f).x);
    EXPECT_FLOAT_EQ(at.y, ScreenOf(0, 1.5f, 0.25f).y);
    EXPECT_FLOAT_EQ(handObject->transform().rotation(), 30);
    // Completes the first step, and the second places the hand within the same call, so no frame
    // is needed before reading the target.
    Press(0);
    at = hand->target();
    EXPECT_FLOAT_EQ(at.x, ScreenOf(1, -1.5f, 0.25f).x) << "toward the screen centre from the right edge";
    EXPECT_FLOAT_EQ(at.y, ScreenOf(1, -1.5f, 0.25f).y);
    EXPECT_FLOAT_EQ(handObject->transform().rotation(), -30);
}

TEST_F(TutorialTasksTest, OnlyThePointedTapAdvancesAndItDoesSoEvenWhenItIsNoValidMove) {
    BuildLevelOne();
    // The toggles are tasks 0 and 1, Pick is 2, Wrong is 3 and Next is 4, which is the index
    // checked at the end.
    Load(Toggle(1, false) + "," + Toggle(2, false) + "," + Click(0, "Pick") + "," + Click(1, "Wrong") + "," +
         Click(2, "Next"));
    manager->CheckTutorial(1);
    Press(1);
    Press(2);
    EXPECT_EQ(game->SelectedBranch(), nullptr) << "locked branches cannot be picked up";
    EXPECT_EQ(Completions("Pick"), 0);
    Press(0);
    EXPECT_EQ(game->SelectedBranch(), &B(0));
    EXPECT_EQ(Completions("Pick"), 1);
    Press(1);  // pink onto grey: not a move, the selection is just dropped
    EXPECT_EQ(game->SelectedBranch(), nullptr);
    EXPECT_EQ(Ids(B(1)), (std::vector<int>{4, 4, 7, 7}));
    EXPECT_EQ(Completions("Wrong"), 1);
    EXPECT_EQ(Only().currentTask(), 4);
    EXPECT_EQ(B(0).OnClickTutorial, nullptr);
    EXPECT_EQ(B(1).OnClickTutorial, nullptr);
    // One listener moves along with the steps: the branches of finished steps have none, and the
    // branch now pointed at has one.
    EXPECT_NE(B(2).OnClickTutorial, nullptr);
}

TEST_F(TutorialTasksTest, AnOnlyStepKeepsEveryOtherTapOffTheBoardUntilItIsDone) {
    BuildLevelOne();
    // With "only" set, a step puts a guard on the game that turns away taps on other branches.
    // Without it such a tap still reaches the board and can undo what the player has just picked
    // up.
    Load(R"({"name": "Pick", "kind": "TutorialClickOnBranch", "branch": 0, "only": true},
            {"name": "Drop", "kind": "TutorialClickOnBranch", "branch": 2, "only": true},
            {"name": "Free", "kind": "TutorialClickOnBranch", "branch": 1},
            {"kind": "TutorialWait", "waitTime": 30})");
    manager->CheckTutorial(1);
    Press(1);
    EXPECT_EQ(game->SelectedBranch(), nullptr);
    Press(0);
    EXPECT_EQ(game->SelectedBranch(), &B(0));
    Press(1);  // would drop the selection (no move onto grey); the step keeps it
    Press(0);  // would put the birds down again
    EXPECT_EQ(game->SelectedBranch(), &B(0));
    EXPECT_EQ(Ids(B(1)), (std::vector<int>{4, 4, 7, 7}));
    // Branch 0 is {7, 7, 4, 4} and its last birds leave first, so the pair of 4s lands on the
    // empty branch.
    Press(2);
    EXPECT_EQ(Ids(B(2)), (std::vector<int>{4, 4}));
    EXPECT_EQ(Completions("Drop"), 1);
    EXPECT_FALSE(game->tapGuard) << "a step without the flag lets every tap through";
    Advance(2);
    // Free points at branch 1, yet a tap on branch 0 selects it: with no guard set the whole board
    // is open again.
    Press(0);
    EXPECT_EQ(game->SelectedBranch(), &B(0));
    // A level that ends mid-step takes the guard with it.
    Load(R"({"kind": "TutorialClickOnBranch", "branch": 2, "only": true})", 2, "Again");
    manager->CheckTutorial(2);
    EXPECT_TRUE(game->tapGuard);
    BuildLevelOne();
    EXPECT_FALSE(game->tapGuard);
}

TEST_F(TutorialTasksTest, ConsecutiveStepsOnOneBranchEachTakeOneTap) {
    BuildLevelOne();
    Load(Click(0, "Select") + "," + Click(0, "Deselect") + "," + Click(2, "Last"));
    manager->CheckTutorial(1);
    Press(0);
    EXPECT_EQ(Completions("Select"), 1);
    // The second step starts listening on branch 0 while the first tap is still being handled.
    // That same tap must not count for it too.
    EXPECT_EQ(Completions("Deselect"), 0);
    EXPECT_NE(B(0).OnClickTutorial, nullptr) << "the next step's listener on the same branch stays";
    Press(0);
    EXPECT_EQ(Completions("Deselect"), 1);
    EXPECT_EQ(Only().currentTask(), 2);
}

TEST_F(TutorialTasksTest, AWaitForAConditionThatAlreadyHoldsStillTakesOneSecond) {
    BuildLevelOne();
    Load(R"({"name": "Until", "kind": "TutorialWaitUtil", "condition": {"name": "NoBirdInFlight"}, "interval": 0.5})");
    manager->CheckTutorial(1);
    // The condition holds from the start and the interval is 0.5 s, yet nothing completes by 0.95
    // s: the first poll comes at 1.0 s, which the next 0.1 s step passes.
    Advance(0.95);
    EXPECT_EQ(Completions("Until"), 0);
    Advance(0.1);
    EXPECT_EQ(Completions("Until"), 1);
}

TEST_F(TutorialTasksTest, AWaitForAConditionPollsEveryIntervalOnGameTime) {
    BuildLevelOne();
    Load(R"({"name": "Until", "kind": "TutorialWaitUtil", "condition": {"name": "BranchSelected", "branch": 1}, "interval": 0.5})");
    manager->CheckTutorial(1);
    Advance(1.2);
    Tap(1);  // selected at 1.2 s; the polls come at 1.0, 1.5, 2.0 s
    // Brings the clock to 1.45 s, just short of the poll at 1.5 s, so the selection made at 1.2 s
    // has not been noticed yet. The next step reaches 1.55 s.
    Advance(0.25);
    EXPECT_EQ(Completions("Until"), 0);
    Advance(0.1);
    EXPECT_EQ(Completions("Until"), 1);
    runtime->timeScale = 0;  // a stopped game clock stops the polls
    Load(R"({"name": "Stopped", "kind": "TutorialWaitUtil", "condition": {"name": "NothingSelected"}})", 2, "U");
    manager->CheckTutorial(2);
    Advance(3);
    EXPECT_EQ(Completions("Stopped"), 0);
    runtime->timeScale = 1;
}

TEST_F(TutorialTasksTest, APlainWaitCountsRealTime) {
    BuildLevelOne();
    Load(R"({"name": "Pause", "kind": "TutorialWait", "waitTime": 2})");
    // The game clock is stopped before the wait begins, so its two seconds can only be counted in
    // real time. The checks fall at 1.95 s and 2.05 s.
    runtime->timeScale = 0;
    manager->CheckTutorial(1);
    Advance(1.95);
    EXPECT_EQ(Completions("Pause"), 0);
    Advance(0.1);
    EXPECT_EQ(Completions("Pause"), 1);
    runtime->timeScale = 1;
}

TEST_F(TutorialTasksTest, TheGlideToABranchLogsItsWayAndCompletesOnArrival) {
    BuildLevelOne();
    Load(R"({"name": "Glide", "kind": "TutorialMoveHandToBranch", "branch": 2, "offset": [1, 0], "duration": 0.8})");
    manager->CheckTutorial(1);
    // The hand has not been placed by an earlier step, so the glide starts at the origin.
    EXPECT_EQ(log->CountContaining("MOVE FROM: (0.00, 0.00, 0.00) TO: "), 1);
    // The checks lie on either side of the 0.8 s duration: 0.7 s is still on the way, 0.9 s has
    // arrived.
    Advance(0.7);
    EXPECT_EQ(Completions("Glide"), 0);
    Advance(0.2);
    EXPECT_EQ(Completions("Glide"), 1);
    EXPECT_NEAR(handObject->transform().position().x, ScreenOf(2, 1, 0).x, 0.01);
    EXPECT_NEAR(handObject->transform().position().y, ScreenOf(2, 1, 0).y, 0.01);
}

TEST_F(TutorialTasksTest, AButtonStepPointsAtTheButtonAndCompletesOnItsClick) {
    BuildLevelOne();
    int own = 0;
    // Stands in for the button's normal action, to show that the tutorial step listens beside it
    // and does not replace it.
    auto listening = button->onClick.Connect([&own] { ++own; });
    Load(R"({"name": "Press", "kind": "TutorialClickTask", "button": "BtnUndo", "offset": [0, 40], "rotation": 15},
            {"kind": "TutorialWait", "waitTime": 30})");
    manager->CheckTutorial(1);
    // The button is at (500, 300) and the offset (0, 40) is added to it, giving (500, 340).
    EXPECT_FLOAT_EQ(hand->target().x, 500);
    EXPECT_FLOAT_EQ(hand->target().y, 340);
    EXPECT_FLOAT_EQ(handObject->transform().localRotation(), 15);
    button->onClick.Invoke();
    EXPECT_EQ(Completions("Press"), 1);
    EXPECT_EQ(own, 1) << "the button's own action runs";
    // The following step is a plain wait that points at nothing, so the hand is put away.
    EXPECT_FALSE(handObject->activeSelf());
    // The one listener left is the test's own, and the second click below therefore leaves the
    // count of completions at 1.
    EXPECT_EQ(button->onClick.listenerCount(), 1) << "the step's listener is gone";
    button->onClick.Invoke();
    EXPECT_EQ(Completions("Press"), 1);
}

TEST_F(TutorialTasksTest, SwitchingStepsCompleteAtOnce) {
    BuildLevelOne();
    auto* panel = engine::GameObject::Create("Panel");
    panel->SetActive(false);
    // The tasks count from 0: Check is 3 and the closing wait is 6. The first three complete
    // within the CheckTutorial call, which is why the run already stands at 3 with no time passed.
    Load(Toggle(0, false) + "," +
         R"({"kind": "TutorialEnableTask", "objects": ["Panel"]},
            {"kind": "TutorialDisableComponent", "object": "BtnUndo", "component": "Button"},
            {"name": "Check", "kind": "TutorialWait", "waitTime": 30},
            {"kind": "TutorialEnableComponent", "object": "BtnUndo", "component": "Button"},)" +
         Toggle(0, true) + R"(, {"kind": "TutorialWait", "waitTime": 30})");
    manager->CheckTutorial(1);
    EXPECT_FALSE(CanTap(0));
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(button->enabled());
    EXPECT_EQ(Only().currentTask(), 3);
    // Just past the 30 s of Check. The closing wait keeps the run open, so the button and the
    // branch are back because the enabling steps did it, not because the run ended and restored
    // them.
    Advance(30.1);
    EXPECT_TRUE(button->enabled());
    EXPECT_TRUE(CanTap(0));
    EXPECT_EQ(Only().currentTask(), 6);
}

}  // namespace
}  // namespace tutorial_test
