#pragma once
// One solver question at a time on a thread of its own, for questions about the board in play
// (its shortest solution, whether it can still be won). Where there are no threads (the web
// page) the question is searched on the main loop instead, a slice of SLICE_STEPS at each poll,
// so that no frame waits for a whole search; the answer is the same. Asking again stops the
// question before it, whose answer is then never delivered; answers are picked up by polling
// from the main thread. The main thread only ever takes a short lock to hand a question over or
// an answer back, never for a search. A question in hand counts as work the game waits for, so a
// headless run keeps to real time until its answer is taken (as it would in a window).
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/core/Platform.h"
#include "levels/LevelData.h"
#include "levels/LevelSolver.h"

namespace Puzzle {

class SolverWorker {
public:
    enum class Question {
        Shortest,  ///< a shortest solution (breadth-first)
        Winnable,  ///< any solution, or proof that none is left (depth-first)
    };

    /// Search steps per poll on the main loop: a step is one state, 1 to 2 microseconds in the
    /// page, so a few milliseconds of a frame; a level's shortest solution of half a million
    /// states then takes some four seconds of play, long before the level can be won.
    static constexpr std::uint64_t SLICE_STEPS = 2048;

    /// `threaded` false searches on the main loop in slices of `sliceSteps` at each Take, as
    /// where there are no threads.
    explicit SolverWorker(bool threaded = engine::Platform::threads(), std::uint64_t sliceSteps = SLICE_STEPS)
        : _threaded(threaded), _sliceSteps(sliceSteps) {}
    ~SolverWorker();
    SolverWorker(const SolverWorker&) = delete;
    SolverWorker& operator=(const SolverWorker&) = delete;

    /// Replaces any question in hand; the thread starts with the first question.
    void Ask(LevelData board, SolveRule rule, Question question, std::size_t maxStates);
    /// Forgets the question in hand and any answer not yet taken.
    void Cancel();
    /// The answer to the latest question, once, when it is ready; nothing before. Without a
    /// thread, this is where the next slice of the search runs.
    std::optional<SolveResult> Take();

private:
    struct Job {
        LevelData board;
        SolveRule rule = SolveRule::Classic;
        Question question = Question::Winnable;
        std::size_t maxStates = 0;
        std::uint64_t serial = 0;
    };
    void Run();
    // Main thread only: raises or lowers the engine's count of awaited work.
    void Awaited(bool awaited);
    SolveResult Solve(const Job& job);
    static SolverSearch::Kind KindOf(Question question) {
        return question == Question::Shortest ? SolverSearch::Kind::Shortest : SolverSearch::Kind::Any;
    }

    std::mutex _mutex;
    std::condition_variable _wake;
    std::optional<Job> _next;
    std::optional<SolveResult> _answer;
    std::uint64_t _asked = 0;  // serial of the latest question
    bool _quit = false;
    bool _awaited = false;  // main thread only
    std::atomic<bool> _stop{false};
    std::atomic<bool> _ready{false};
    std::thread _thread;
    const bool _threaded;
    const std::uint64_t _sliceSteps;
    std::unique_ptr<SolverSearch> _search;  // without a thread: the search in hand
};

}  // namespace Puzzle
