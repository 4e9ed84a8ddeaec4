/*
 * Answers one solver question at a time, on a worker thread or in slices inside Take. Ask stores a
 * job under _mutex and wakes Run, which searches without the lock and posts the result only while
 * the job's serial is the latest. Take picks it up by polling _ready.
 */
#include "board/SolverWorker.h"

#include "engine/core/OutsideWork.h"

namespace Puzzle {

SolverWorker::~SolverWorker() {
    {
        std::lock_guard lock(_mutex);
        // Set under the lock so that Run cannot miss it between testing its condition and going to
        // sleep; _stop cuts a running search short, so the join is brief.
        _quit = true;
        _stop = true;
    }
    _wake.notify_all();
    if (_thread.joinable()) _thread.join();
    Awaited(false);
}

void SolverWorker::Awaited(bool awaited) {
    // Begin and End must balance, so only a change counts: two Asks in a row raise the count once.
    if (awaited == _awaited) return;
    _awaited = awaited;
    if (awaited)
        engine::OutsideWork::Begin();
    else
        engine::OutsideWork::End();
}

void SolverWorker::Ask(LevelData board, SolveRule rule, Question question, std::size_t maxStates) {
    {
        std::lock_guard lock(_mutex);
        _next = Job{std::move(board), rule, question, maxStates, ++_asked};
        _answer.reset();
        _ready = false;
        _stop = true;  // the search in hand, if any, is of an older board
        _search.reset();
        if (!_thread.joinable() && _threaded) _thread = std::thread([this] { Run(); });
    }
    _wake.notify_one();
    Awaited(true);
}

void SolverWorker::Cancel() {
    Awaited(false);
    std::lock_guard lock(_mutex);
    // Makes a search still running out of date: if its serial is 3, _asked becomes 4 and Run drops
    // the result.
    ++_asked;
    _next.reset();
    _search.reset();
    _answer.reset();
    _ready = false;
    _stop = true;
}

std::optional<SolveResult> SolverWorker::Take() {
    // Without a thread the question is searched here, a slice at each poll.
    if (!_threaded) {
        if (_next) {
            LevelSolver solver(_next->rule);
            _search = std::make_unique<SolverSearch>(solver, _next->board, KindOf(_next->question), _next->maxStates);
            _next.reset();
        }
        if (_search && _search->Step(_sliceSteps)) {
            _answer = _search->result();
            _search.reset();
            _ready = true;
        }
    }
    if (!_ready.load(std::memory_order_acquire)) return std::nullopt;
    std::lock_guard lock(_mutex);
    _ready = false;
    std::optional<SolveResult> answer = std::move(_answer);
    _answer.reset();
    if (answer) Awaited(false);
    return answer;
}

SolveResult SolverWorker::Solve(const Job& job) {
    LevelSolver solver(job.rule);
    solver.SetStop(&_stop);
    SolverSearch search(solver, job.board, KindOf(job.question), job.maxStates);
    search.Step(UINT64_MAX);
    return search.result();
}

void SolverWorker::Run() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(_mutex);
            _wake.wait(lock, [this] { return _quit || _next.has_value(); });
            if (_quit) return;
            job = std::move(*_next);
            _next.reset();
            // Cleared under the lock that took the job, so an Ask or Cancel that comes later can
            // still stop this search.
            _stop = false;
        }
        SolveResult result = Solve(job);
        std::lock_guard lock(_mutex);
        // Only the latest question's answer counts; a stopped search's never does.
        if (job.serial == _asked && !_next) {
            _answer = std::move(result);
            _ready.store(true, std::memory_order_release);
        }
    }
}

}  // namespace Puzzle
