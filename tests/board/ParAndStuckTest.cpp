// Par and the stuck light: the board counts the player's moves, learns the level's shortest
// solution off the main thread, and lights the stuck hint only once a worker has proven that
// the board as it stands cannot be won; any change to the board puts the light out at once.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "BoardFixture.h"
#include "board/BoardListener.h"
#include "board/SolverWorker.h"
#include "engine/core/OutsideWork.h"
#include "flow/MainController.h"
#include "levels/LevelSolver.h"

namespace board_test {
namespace {

using Puzzle::GameController;
using Puzzle::LevelData;
using Puzzle::SolverWorker;
using Puzzle::SolveRule;

class StuckRecorder final : public Puzzle::BoardListener {
public:
    std::vector<std::string> calls;
    void OnFirstLevelWanted() override {}
    void OnLobbyWanted() override {}
    void OnBranchSelected() override {}
    void OnUndoAvailable(bool) override {}
    void OnAidUsed(Puzzle::Aid) override {}
    void OnAidsChanged() override {}
    void OnShuffleModeEnded() override {}
    void OnVictory() override { calls.push_back("victory"); }
    void OnLevelEnd(int) override {}
    void OnWinSequenceEnded() override {}
    void OnStuckChanged(bool stuck) override { calls.push_back(stuck ? "stuck" : "not stuck"); }
    std::vector<std::string> Take() { return std::exchange(calls, {}); }
};

// Winnable as built; flying the {0,0} of branch 3 onto the empty branch leaves no way out.
const LevelData kTrap{{0, 2, 2, 1}, {2, 1, 2, 1}, {0, 1, 0, 0}, {}};

class ParAndStuckTest : public BoardFixture {
protected:
    GameController& BoardWithMain() {
        board = AddBoardWithMain(&recorder);
        return *board;
    }
    void Play(int from, int to) {
        board->OnClickHandle(board->GetBranch(from));
        board->OnClickHandle(board->GetBranch(to));
    }
    // The worker answers on its own time: frames run (each polls it) until `done`, or 10 s.
    template <class F>
    bool FramesUntil(F done) {
        for (auto start = std::chrono::steady_clock::now(); std::chrono::steady_clock::now() - start < std::chrono::seconds(10);) {
            Frames(1);
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    // Frames with real time between them, for the worker to answer.
    void RealTime(int ms) {
        for (int i = 0; i < ms / 2; ++i) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    StuckRecorder recorder;
    GameController* board = nullptr;
};

TEST_F(ParAndStuckTest, AProvenDeadEndLightsTheHintAndUndoPutsItOut) {
    GameController& b = BoardWithMain();
    b.InitLevel(LevelData(kTrap));
    Advance(2);
    Play(2, 3);
    EXPECT_EQ(b.MovesMade(), 1);
    ASSERT_TRUE(FramesUntil([&] { return b.IsStuck(); }));
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"stuck"}));

    Advance(2);  // undo waits for the birds to land
    ASSERT_TRUE(b.Undo());
    EXPECT_FALSE(b.IsStuck());
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"not stuck"}));
    EXPECT_EQ(b.MovesMade(), 1) << "an undo takes no move back";
    // The board as built can be won: its check lights nothing.
    RealTime(200);
    EXPECT_FALSE(b.IsStuck());
    EXPECT_TRUE(recorder.Take().empty());
}

TEST_F(ParAndStuckTest, AnExtraBranchAndANewLevelPutTheLightOut) {
    GameController& b = BoardWithMain();
    b.InitLevel(LevelData(kTrap));
    Advance(2);
    Play(2, 3);
    ASSERT_TRUE(FramesUntil([&] { return b.IsStuck(); }));
    recorder.Take();
    records.SaveGameData.freeBranch = 1;
    b.AddBranch();
    EXPECT_FALSE(b.IsStuck());
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"not stuck"}));
    // With the extra branch the board can be won again: nothing lights.
    RealTime(200);
    EXPECT_FALSE(b.IsStuck());

    Play(0, 4);
    b.InitLevel(LevelData(kTrap));
    EXPECT_FALSE(b.IsStuck());
    EXPECT_EQ(b.MovesMade(), 0);
}

// The last four made while the four before it is still flying off: for a moment the stacks
// hold half a colour (the rest already left), a board no move could ever finish. The light
// judges only a settled board, so it never shows on the way to the win.
TEST_F(ParAndStuckTest, AFourMadeWhileTheOneBeforeFliesOffNeverLightsTheHint) {
    GameController& b = BoardWithMain();
    b.InitLevel(LevelData{{0, 0, 0}, {0}, {1, 1, 1}, {1}});
    Advance(2);
    Play(1, 0);
    // The four of colour 0 lands, settles and starts to leave, one bird after another.
    ASSERT_TRUE(FramesUntil([&] { return b.GetBranch(0)->IsReleasing() && b.GetBranch(0)->Size() < 4; }));
    ASSERT_GT(b.GetBranch(0)->Size(), 0);
    Play(3, 2);
    EXPECT_FALSE(b.IsSettled()) << "birds are on their way";
    // Real time between the frames, so a check asked about this board would have answered.
    ASSERT_TRUE(FramesUntil([&] { return !b.IsPlaying(); }));
    RealTime(100);
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"victory"}));
}

// A dead end is judged once its birds have settled, not while they fly.
TEST_F(ParAndStuckTest, TheLightWaitsForTheBoardToSettle) {
    GameController& b = BoardWithMain();
    b.InitLevel(LevelData(kTrap));
    Advance(2);
    Play(2, 3);
    RealTime(60);  // half a second of frames: the run is still in flight
    EXPECT_FALSE(b.IsSettled());
    EXPECT_FALSE(b.IsStuck());
    ASSERT_TRUE(FramesUntil([&] { return b.IsStuck(); }));
    EXPECT_TRUE(b.IsSettled());
}

TEST_F(ParAndStuckTest, TheShortestSolutionOfTheLevelAsBuiltIsLearnedOffTheMainThread) {
    GameController& b = BoardWithMain();
    const LevelData level{{0, 1, 2, 0}, {1, 2, 0, 1}, {2, 0, 1, 2}, {}, {}};
    b.InitLevel(LevelData(level));
    const auto shortest = Puzzle::LevelSolver(SolveRule::Classic).Shortest(level);
    ASSERT_TRUE(shortest.solved());
    ASSERT_TRUE(FramesUntil([&] { return b.ShortestMoves().has_value(); }));
    EXPECT_EQ(*b.ShortestMoves(), static_cast<int>(shortest.moves.size()));
    b.Reset();
    EXPECT_FALSE(b.ShortestMoves().has_value());
}

TEST(SolverWorker, OnlyTheLatestQuestionIsAnswered) {
    SolverWorker worker;
    // A large board first, then a small one: the large one's search is stopped, never answered.
    LevelData large{{0, 1, 2, 3}, {4, 5, 6, 7}, {8, 9, 0, 1}, {2, 3, 4, 5}, {6, 7, 8, 9}, {1, 0, 3, 2},
                    {5, 4, 7, 6}, {9, 8, 1, 0}, {3, 2, 5, 4}, {7, 6, 9, 8}, {}, {}};
    worker.Ask(large, SolveRule::Classic, SolverWorker::Question::Shortest, 50'000'000);
    worker.Ask({{0, 0, 1, 1}, {1, 1, 0, 0}, {}}, SolveRule::Classic, SolverWorker::Question::Shortest, 1000);
    std::optional<Puzzle::SolveResult> answer;
    for (int i = 0; i < 5000 && !answer; ++i) {
        answer = worker.Take();
        if (!answer) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(answer.has_value());
    EXPECT_TRUE(answer->solved());
    EXPECT_EQ(answer->moves.size(), 3u);
    EXPECT_FALSE(worker.Take().has_value()) << "an answer is taken once";

    // A cancelled question is never answered.
    worker.Ask({{0, 0, 1, 1}, {1, 1, 0, 0}, {}}, SolveRule::Classic, SolverWorker::Question::Winnable, 1000);
    worker.Cancel();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(worker.Take().has_value());
}

// Where there are no threads the question is searched at the polls, a slice at a time: no poll
// does more than its slice, the answer is the whole search's, and a new question or a
// cancellation drops the search in hand.
TEST(SolverWorker, WithoutAThreadEachPollSearchesOneSlice) {
    constexpr std::uint64_t kSlice = 4;
    const LevelData deal{{0, 1, 2, 3}, {4, 5, 0, 1}, {2, 3, 4, 5}, {1, 0, 3, 2}, {5, 4, 1, 0}, {3, 2, 5, 4}, {}, {}};
    const LevelData small{{0, 0, 1, 1}, {1, 1, 0, 0}, {}};
    for (const auto question : {SolverWorker::Question::Shortest, SolverWorker::Question::Winnable}) {
        SCOPED_TRACE(question == SolverWorker::Question::Shortest ? "shortest" : "winnable");
        const Puzzle::LevelSolver solver(SolveRule::Classic);
        const Puzzle::SolveResult whole = question == SolverWorker::Question::Shortest ? solver.Shortest(deal, 2'000'000)
                                                                                       : solver.Any(deal, 2'000'000);
        ASSERT_TRUE(whole.solved());
        ASSERT_GT(whole.explored, 4 * kSlice) << "the board is too small to show slices";
        SolverWorker worker(false, kSlice);
        worker.Ask(deal, SolveRule::Classic, question, 2'000'000);
        std::optional<Puzzle::SolveResult> answer;
        std::uint64_t polls = 0;
        while (!answer && polls < 1'000'000) {
            answer = worker.Take();
            ++polls;
        }
        ASSERT_TRUE(answer.has_value());
        EXPECT_GE(polls * kSlice, whole.explored) << "a poll searched more than its slice";
        EXPECT_EQ(answer->moves, whole.moves);
        EXPECT_EQ(answer->explored, whole.explored);
        EXPECT_FALSE(worker.Take().has_value()) << "an answer is taken once";

        // A search cut short by a new question: only the new one is answered.
        worker.Ask(deal, SolveRule::Classic, question, 2'000'000);
        EXPECT_FALSE(worker.Take().has_value());
        worker.Ask(small, SolveRule::Classic, SolverWorker::Question::Shortest, 1000);
        answer.reset();
        for (int i = 0; i < 100 && !answer; ++i) answer = worker.Take();
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(answer->moves.size(), 3u);

        // A cancelled search is never answered.
        worker.Ask(deal, SolveRule::Classic, question, 2'000'000);
        EXPECT_FALSE(worker.Take().has_value());
        worker.Cancel();
        for (std::uint64_t i = 0; i < polls + 10; ++i) ASSERT_FALSE(worker.Take().has_value());
    }
}

// A headless run keeps to real time while a question is in hand: the worker counts as awaited
// work from the question until its answer is taken, it is cancelled or the worker goes.
TEST(SolverWorker, AQuestionInHandIsAwaitedWorkUntilItsAnswerIsTaken) {
    const int before = engine::OutsideWork::pending();
    const LevelData small{{0, 0, 1, 1}, {1, 1, 0, 0}, {}};
    {
        SolverWorker worker;
        worker.Ask(small, SolveRule::Classic, SolverWorker::Question::Winnable, 1000);
        worker.Ask(small, SolveRule::Classic, SolverWorker::Question::Shortest, 1000);
        EXPECT_EQ(engine::OutsideWork::pending(), before + 1) << "one worker counts once";
        std::optional<Puzzle::SolveResult> answer;
        for (int i = 0; i < 5000 && !answer; ++i) {
            answer = worker.Take();
            if (!answer) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(engine::OutsideWork::pending(), before);

        worker.Ask(small, SolveRule::Classic, SolverWorker::Question::Winnable, 1000);
        worker.Cancel();
        EXPECT_EQ(engine::OutsideWork::pending(), before) << "a cancelled question is not waited for";

        worker.Ask(small, SolveRule::Classic, SolverWorker::Question::Winnable, 1000);
        EXPECT_EQ(engine::OutsideWork::pending(), before + 1);
    }
    EXPECT_EQ(engine::OutsideWork::pending(), before) << "a worker that goes takes its count along";
}

}  // namespace
}  // namespace board_test
