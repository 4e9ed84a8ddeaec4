// What the board tells its listener, and in which order, during play, aids and a win.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "BoardFixture.h"
#include "board/BoardListener.h"
#include "flow/MainController.h"

namespace board_test {
namespace {

using Puzzle::GameController;
using Puzzle::LevelData;

// Writes each callback down as a short text in the order of arrival, so a test can compare a whole
// sequence at once and catch extra, missing or misplaced calls.
class Recorder final : public Puzzle::BoardListener {
public:
    std::vector<std::string> calls;
    void OnFirstLevelWanted() override { calls.push_back("first level"); }
    void OnLobbyWanted() override { calls.push_back("lobby"); }
    void OnBranchSelected() override { calls.push_back("selected"); }
    void OnUndoAvailable(bool available) override { calls.push_back(available ? "undo on" : "undo off"); }
    void OnAidUsed(Puzzle::Aid aid) override {
        // Anything other than Undo and Shuffle is written as the branch aid.
        calls.push_back(aid == Puzzle::Aid::Undo ? "used undo" : aid == Puzzle::Aid::Shuffle ? "used shuffle" : "used branch");
    }
    void OnAidsChanged() override { calls.push_back("aids"); }
    void OnShuffleModeEnded() override { calls.push_back("shuffle over"); }
    void OnVictory() override { calls.push_back("victory"); }
    void OnLevelEnd(int currentLevel) override { calls.push_back("level end " + std::to_string(currentLevel)); }
    void OnWinSequenceEnded() override { calls.push_back("win sequence over"); }
    // Hands over the list and leaves an empty one, so each Take shows just the calls since the
    // previous Take.
    std::vector<std::string> Take() { return std::exchange(calls, {}); }
};

// Drives a second board that has an application controller. The inherited Build, Move, B and
// CanTap still act on the fixture's first board, so tests here use the returned controller and
// this class's own Tap.
class BoardListenerTest : public BoardFixture {
protected:
    /// A second board that woke with an application controller present, heard by the recorder.
    GameController& BoardWithMain() {
        board = AddBoardWithMain(&recorder);
        return *board;
    }
    // Hides the fixture's Tap to reach the second board. BoardWithMain must have run first, as the
    // pointer is null until then.
    void Tap(int i) { board->OnClickHandle(board->GetBranch(i)); }

    Recorder recorder;
    GameController* board = nullptr;
};

TEST_F(BoardListenerTest, AMoveTellsTheSelectionTheUndoStateAndEachBirdAtTheirPoints) {
    GameController& b = BoardWithMain();
    b.InitLevel(LevelData{{0, 1, 1}, {0, 0}, {1}});
    Advance(2);
    recorder.Take();  // the scene start and the birds' arrival
    Tap(0);
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"selected"}));
    Tap(2);
    // One "undo off" for the move, then one "aids" for each of the two birds that leave.
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"undo off", "aids", "aids"}));
    Advance(1.6);  // both birds land and settle: undo waits for the last one
    // The first bird to settle reports undo as still off, the second turns it on.
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"undo off", "undo on"}));

    // A refused target only puts the selection down.
    Tap(2);
    // The board is now {0}, {0, 0}, {1, 1, 1}, so a 1 is offered to a 0. Putting the selection
    // down sends no call of its own.
    Tap(1);
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"selected"}));
}

TEST_F(BoardListenerTest, AidsTellTheUndoStateTheEndOfShuffleModeAndTheCounts) {
    GameController& b = BoardWithMain();
    b.InitLevel(LevelData{{0, 1, 1}, {0, 0}, {1}});
    Advance(2);
    Tap(0);
    Tap(2);
    Advance(1.6);
    recorder.Take();

    ASSERT_TRUE(b.Undo());
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"undo off", "used undo"}));
    // Lets the birds fly back and drops what their landing reports, so the shuffle starts with an
    // empty record.
    Advance(1.6);
    recorder.Take();

    b.ToggleShuffleMode();
    // The branch is {0, 1, 1} again after the undo.
    Tap(0);  // mixed colours: shuffled
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"used shuffle", "undo off", "shuffle over", "aids"}));
    b.ToggleShuffleMode();
    // A refused shuffle still ends the mode, so "shuffle over" arrives without "used shuffle".
    // Switching the mode on sends nothing.
    EXPECT_FALSE(b.Shuffle(*b.GetBranch(1)));  // one colour: refused
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"shuffle over"}));
    b.ToggleShuffleMode();
    b.Reset();  // a reset in shuffle mode ends it
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"shuffle over"}));
    b.InitLevel(LevelData{{0, 1}, {1}});
    Advance(2);
    recorder.Take();
    b.AddBranch();
    // Reported at the call itself, before any frame has moved the column.
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"used branch"}));
}

TEST_F(BoardListenerTest, AWinTellsVictoryThenTheLevelEndThenTheEndOfTheSequence3sLater) {
    records.UserData.SetCurrentLevel(6);
    GameController& b = BoardWithMain();
    b.InitLevel(LevelData{{0, 0, 0}, {0}});
    Advance(2);
    recorder.Take();
    Tap(1);
    Tap(0);
    // Everything up to the level end arrives within the second tap, while the winning bird is
    // still in the air. One bird moves, hence one "aids".
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"selected", "undo off", "aids", "victory", "level end 6"}));
    // Counts without emptying the record, so the later checks also show that the end is told once
    // and not repeated: 0 at 2.9 s, 1 at 3.1 s, still 1 at 6.1 s.
    auto ends = [this] { return std::count(recorder.calls.begin(), recorder.calls.end(), "win sequence over"); };
    Advance(2.9);
    EXPECT_EQ(ends(), 0);
    Advance(0.2);
    EXPECT_EQ(ends(), 1);
    Advance(3);
    EXPECT_EQ(ends(), 1);
}

TEST_F(BoardListenerTest, TheSceneStartTellsANewPlayerToLoadAndAReturningOneToShowTheLobby) {
    for (bool firstLoad : {true, false}) {
        SCOPED_TRACE(firstLoad ? "new player" : "returning player");
        records.SaveGameData.isFirstLoad = firstLoad;
        recorder.calls.clear();
        BoardWithMain();
        EXPECT_EQ(recorder.Take(), (std::vector<std::string>{firstLoad ? "first level" : "lobby"}));
        // Holds in both passes: the first start clears the flag, the second finds it cleared and
        // leaves it so.
        EXPECT_FALSE(records.SaveGameData.isFirstLoad);
    }
}

TEST_F(BoardListenerTest, WithoutAnApplicationControllerTheListenerHearsNothing) {
    // The fixture's first board has no application controller. The test taps it through the
    // qualified fixture Tap, because this class's Tap would use the second board, which does not
    // exist here.
    game->SetListener(&recorder);
    Build(LevelData{{0, 0, 0}, {0}, {}});
    ::board_test::BoardFixture::Tap(1);
    ::board_test::BoardFixture::Tap(0);
    // Longer than the 3 s after which a connected board reports the end of the win sequence.
    Advance(4);
    // Shows that the win did happen, so the empty record is not down to a lack of events.
    ASSERT_FALSE(game->IsPlaying());
    EXPECT_TRUE(recorder.calls.empty());
}

}  // namespace
}  // namespace board_test
