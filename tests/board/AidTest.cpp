// Undo, shuffle mode, the extra branch.
#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "board/Branches.h"

using namespace Puzzle;
using board_test::BoardFixture;

namespace {
// Runs undo, shuffle and the extra branch on a live board: a test builds a level, taps branches,
// uses the aid, and steps time until the birds arrive. Each list of numbers is one branch from
// bottom to top, so the last number is the bird that moves first.
class AidTest : public BoardFixture {};
}  // namespace

TEST_F(AidTest, UndoOfAPartialRunBringsBackTheMovedBirdsOnly) {
    // Branch 1 has two free places for a run of three, so the move splits the run: birds 3 and 2
    // of {1, 2, 2, 2} leave and {1, 2} stays.
    Build({{1, 2, 2, 2}, {3, 2}});
    const auto before = B(0).Snapshot();
    Move(0, 1);
    ASSERT_EQ(Ids(B(0)), (std::vector<int>{1, 2}));
    // Undo becomes available once the moved birds have settled, hence the wait before CanUndo.
    Advance(2);
    ASSERT_TRUE(game->CanUndo());
    EXPECT_TRUE(game->Undo());
    EXPECT_EQ(Ids(B(0)), (std::vector<int>{1, 2, 2, 2}));
    EXPECT_EQ(Ids(B(1)), (std::vector<int>{3, 2}));
    EXPECT_EQ(B(0).Birds()[1], before[1]);  // the third bird of the run never left
    EXPECT_FALSE(game->CanUndo());          // the two are flying back
    Advance(2);
    EXPECT_FALSE(AnyPending());
    // The undo used up the one recorded move, so a second Undo has nothing to take back and
    // returns false.
    EXPECT_EQ(game->HistoryCount(), 0);
    EXPECT_FALSE(game->Undo());
}

TEST_F(AidTest, UndoInAClassicLevelBringsAReleasedBranchBackFromBeyondTheEdges) {
    // Two 0s join two 0s and complete branch 1. The 1s stay split between branches 0 and 2, so the
    // level is not won and play can go on to the undo.
    Build({{1, 0, 0}, {0, 0}, {1, 1, 1}});
    const auto startBefore = B(0).Snapshot();
    const auto endBefore = B(1).Snapshot();
    Move(0, 1);
    // Long enough for the flight, the settle and the release, so the undo has to restore birds
    // that have already left the board.
    Advance(4);
    ASSERT_TRUE(B(1).IsEmpty());
    ASSERT_TRUE(game->CanUndo());
    ASSERT_TRUE(game->Undo());
    EXPECT_EQ(Ids(B(0)), (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(Ids(B(1)), (std::vector<int>{0, 0}));
    // They start above and beyond the edge of their branch's side, trails off.
    for (int i = 0; i < 2; ++i) {
        const Bird* back = B(1).Birds()[static_cast<size_t>(i)].get();
        EXPECT_FALSE(back->IsParticleEffectOn());
        EXPECT_TRUE(game->IsPending(back));
        // The birds that return must be the very objects that were released, not new ones of the
        // same colour. Their order is not checked, and the const_cast is there because Ref takes a
        // non-const pointer.
        EXPECT_TRUE(std::find(endBefore.begin(), endBefore.end(), engine::Ref<Bird>(const_cast<Bird*>(back))) != endBefore.end());
    }
    // The moved pair comes back in swapped order: old index 2 now sits at 1 and old index 1 at 2.
    // Both are colour 0, so the ids read the same as before.
    EXPECT_EQ(B(0).Birds()[1], startBefore[2]);
    EXPECT_EQ(B(0).Birds()[2], startBefore[1]);
    Advance(2);
    EXPECT_FALSE(AnyPending());
    EXPECT_TRUE(CanTap(1));
    for (int b = 0; b < 2; ++b)
        for (size_t i = 0; i < B(b).Birds().size(); ++i)
            EXPECT_TRUE(engine::NearlyEqual(B(b).Birds()[i]->transform().position(), B(b).birdPos[i]->transform().position(), 1e-3f));
}

TEST_F(AidTest, UndoInAChallengeLevelFliesTheMovedBirdsBackAndKeepsTheBranchLocked) {
    // Same level as the classic case, but here the completed branch keeps its four birds, so the
    // undo moves two birds and brings none back from outside.
    Build({{1, 0, 0}, {0, 0}, {1, 1, 1}}, /*classic=*/false);
    Move(0, 1);
    Advance(2);
    ASSERT_EQ(B(1).Size(), 4);
    ASSERT_FALSE(CanTap(1));
    ASSERT_TRUE(game->Undo());
    EXPECT_EQ(Ids(B(0)), (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(Ids(B(1)), (std::vector<int>{0, 0}));
    Advance(2);
    // The lock outlasts both the undo and the return flights: branch 1 is down to {0, 0} and still
    // cannot be tapped.
    EXPECT_FALSE(CanTap(1));
    EXPECT_TRUE(CanTap(0));
}

TEST_F(AidTest, AnUndoInMidAirLeavesNoBranchWaitingForABirdThatNeverComes) {
    // The undo offered after an advert does not ask CanUndo again: the birds may still be flying.
    Build({{1, 2, 2}, {}, {3}});
    Move(0, 1);
    // 0.3 s is well inside the flight, so the target is locked when the undo arrives.
    Advance(0.3);
    ASSERT_FALSE(CanTap(1));
    ASSERT_TRUE(game->Undo());
    EXPECT_TRUE(B(1).IsEmpty());
    EXPECT_TRUE(CanTap(1)) << "nothing is on its way to it any more";
    EXPECT_FALSE(CanTap(0)) << "its birds are flying back";
    Advance(2);
    EXPECT_TRUE(CanTap(0));
    EXPECT_FALSE(AnyPending());
    // A real move onto the branch proves more than CanTap: the empty perch takes bird 3 at once.
    Move(2, 1);
    EXPECT_EQ(Ids(B(1)), (std::vector<int>{3}));
}

TEST_F(AidTest, UndoIsRefusedWhileAMovedUndoneOrReleasedBirdIsOnItsWay) {
    Build({{1, 0, 0}, {0, 0}, {1, 1, 1}, {}});
    Move(2, 3);  // moved birds
    // The wait is cut in two around the settle: at 1.2 s undo is still refused, at 1.6 s it is
    // allowed. The undone birds get the same check.
    Advance(1.2);
    EXPECT_FALSE(game->CanUndo());  // landed, not yet settled
    Advance(0.4);
    EXPECT_TRUE(game->CanUndo());
    game->Undo();  // undone birds
    Advance(1.2);
    EXPECT_FALSE(game->CanUndo());
    // Brings the return flights to 1.7 s, so the next move starts from a board at rest.
    Advance(0.5);
    Move(0, 1);  // completes branch 1: released birds
    // The branch is empty by now, but its released birds are still on their way, and that alone
    // keeps undo refused until 3.3 s after the move.
    Advance(1.7);
    EXPECT_TRUE(B(1).IsEmpty());
    EXPECT_FALSE(game->CanUndo());
    Advance(1.6);
    EXPECT_TRUE(game->CanUndo());
}

namespace {
// One branch before and after the shuffle, both listed bottom to top.
struct ShuffleCase {
    std::vector<int> before;
    std::vector<int> after;
};
}  // namespace

// In {1, 2, 2} the top run is the two 2s; they go to the bottom and the 1 moves up, giving {2, 2,
// 1}. A branch of one colour is its own run and stays as it was.
TEST_F(AidTest, ShuffleRotatesTheTopRunToTheBottom) {
    const ShuffleCase cases[] = {
        {{1, 1, 2, 2}, {2, 2, 1, 1}},
        {{1, 2, 1, 2}, {2, 1, 2, 1}},
        {{1, 2, 2}, {2, 2, 1}},
        {{3, 3, 3}, {3, 3, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.before));
        Build({c.before, {4, 4}});
        game->ToggleShuffleMode();
        ASSERT_TRUE(game->IsShuffleMode());
        Tap(0);
        // The tap ends the mode in each case, even for {3, 3, 3}, where no bird changes place.
        EXPECT_FALSE(game->IsShuffleMode());
        EXPECT_EQ(Ids(B(0)), c.after);
        EXPECT_FALSE(game->levelBase()->shuffleOverlay->activeSelf());
        Advance(0.6);
        for (size_t p = 0; p < B(0).Birds().size(); ++p) {
            const Bird* bird = B(0).Birds()[p].get();
            EXPECT_TRUE(engine::NearlyEqual(bird->transform().position(), B(0).birdPos[p]->transform().position(), 1e-3f));
            EXPECT_FALSE(bird->isFlying);
        }
        EXPECT_FALSE(AnyPending());
    }
}

TEST_F(AidTest, ShuffleModeLiftsBranchesWithBirdsAboveTheOverlayAndLocksTheRest) {
    Build({{1, 2}, {}, {3}, {1, 2, 1}});
    game->ToggleShuffleMode();
    EXPECT_TRUE(game->levelBase()->shuffleOverlay->activeSelf());
    // Expected per branch: those with birds are raised to 1, the empty one goes to -1. Being
    // raised is not enough to be tappable, since the lone bird on branch 2 is raised and locked.
    const int order[] = {1, -1, 1, 1};
    const bool clickable[] = {true, false, false, true};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(B(i).sortingGroup()->enabled());
        EXPECT_EQ(B(i).sortingGroup()->sortingOrder, order[i]);
        EXPECT_EQ(CanTap(i), clickable[i]);
    }
    Tap(1);
    Tap(2);
    EXPECT_TRUE(game->IsShuffleMode());  // neither could be tapped
    // Leaving the mode must undo both effects: sorting goes back to disabled and 0, and the empty
    // and single-bird branches can be tapped again.
    game->ToggleShuffleMode();
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(B(i).sortingGroup()->enabled());
        EXPECT_EQ(B(i).sortingGroup()->sortingOrder, 0);
        EXPECT_TRUE(CanTap(i));
    }
}

TEST_F(AidTest, ASelectionMadeBeforeShuffleModeSurvivesTheShuffle) {
    Build({{1, 2}, {}, {2, 1}});
    Tap(0);
    game->ToggleShuffleMode();
    // Turns {2, 1} into {1, 2}. With the mode on, this tap goes to the shuffle and not to the held
    // selection, which is why branch 0 stays selected.
    Tap(2);
    EXPECT_EQ(Ids(B(2)), (std::vector<int>{1, 2}));
    EXPECT_EQ(game->SelectedBranch(), &B(0));
    EXPECT_EQ(B(0).Top()->CurrentAnimation(), "touching");
    Tap(2);  // completes the held selection: 2 onto 2
    EXPECT_EQ(Ids(B(0)), (std::vector<int>{1}));
    EXPECT_EQ(Ids(B(2)), (std::vector<int>{1, 2, 2}));
}

TEST_F(AidTest, ABirdStillFlyingInWhenItsBranchIsShuffledLandsInItsNewSlot) {
    Build({{3}, {3}, {2, 3}, {}});
    Move(0, 2);
    // The two moves are staggered by 0.6 s, so when the check runs the first bird is 1.55 s into
    // its move and the second only 0.95 s.
    Advance(0.6);
    Move(1, 2);
    Advance(0.95);  // the first one settled: branch 2 is selectable, the second is still flying
    ASSERT_TRUE(CanTap(2));
    ASSERT_TRUE(B(2).Top()->isFlying);
    game->ToggleShuffleMode();
    Tap(2);
    // The run of three 3s, including the one in the air, goes below the 2. The flying bird
    // therefore has to land in a slot other than the one it set off for.
    EXPECT_EQ(Ids(B(2)), (std::vector<int>{3, 3, 3, 2}));
    Advance(1.5);
    for (size_t p = 0; p < 4; ++p) {
        EXPECT_FALSE(B(2).Birds()[p]->isFlying);
        EXPECT_TRUE(engine::NearlyEqual(B(2).Birds()[p]->transform().position(), B(2).birdPos[p]->transform().position(), 1e-3f));
    }
    EXPECT_FALSE(AnyPending());
}

TEST_F(AidTest, TheExtraBranchGoesToTheBottomOfItsColumnUpToTwelveBranches) {
    LevelData ten(10, std::vector<int>{});
    ten[0] = {1, 2};
    Build(ten);
    ASSERT_TRUE(game->CanAddBranch());
    game->AddBranch();
    EXPECT_EQ(game->BranchCount(), 11);
    Branch& added = B(10);
    // The branch counts and can be tapped at once, but stays hidden until the column has slid to
    // make room.
    EXPECT_FALSE(added.gameObject().activeSelf());
    EXPECT_EQ(added.direction, BranchDirection::LEFT);
    EXPECT_TRUE(game->CanTap(&added));
    EXPECT_TRUE(game->IsSolved() == false);
    Advance(0.3);
    const Branches& left = *game->levelBase()->leftBranches;
    ASSERT_EQ(left.transform().childCount(), 6);
    EXPECT_EQ(left.transform().GetChild(0), &added.transform());
    EXPECT_TRUE(added.gameObject().activeSelf());
    // Six branches 1.1 apart, starting at -0.55 * 6: from -3.3 for child 0 up to 2.2 for child 5.
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(left.transform().GetChild(i)->localPosition().y, 1.1f * i - 0.55f * 6, 1e-4) << i;

    ASSERT_TRUE(game->CanAddBranch());  // 11
    game->AddBranch();
    EXPECT_EQ(B(11).direction, BranchDirection::RIGHT);
    EXPECT_FALSE(game->CanAddBranch());  // 12
    // At the limit of twelve the call changes nothing, so the count below stays at 12.
    game->AddBranch();
    EXPECT_EQ(game->BranchCount(), 12);
    Advance(0.3);
    Move(0, 11);  // the added branch takes birds like any other
    EXPECT_EQ(Ids(B(11)), (std::vector<int>{2}));
}

TEST_F(AidTest, AResetDuringTheColumnSlideLeavesThePooledBranchAlone) {
    Build({{1, 2}, {}});
    game->AddBranch();
    // The pointer is taken before the reset, because the test follows this object after it has
    // left the board.
    Branch* added = &B(2);
    game->Reset();
    // Runs past the time at which the slide would have shown the new branch; the reset must have
    // cancelled that step.
    Advance(0.5);
    EXPECT_FALSE(added->gameObject().activeInHierarchy());
    Build({{1}, {2}});
    // Two branches give one per column. A second child here would mean the old slide had still put
    // its branch into the column.
    EXPECT_EQ(game->levelBase()->leftBranches->transform().childCount(), 1);
}
