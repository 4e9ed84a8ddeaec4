#include "engine/core/Worker.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "engine/core/FrameServices.h"
#include "engine/core/Log.h"
#include "engine/core/OutsideWork.h"

namespace engine {

namespace {

struct Job {
    Worker::JobId id = 0;
    Worker::Step step;
    Worker::Done done;
    std::atomic<bool> cancelled{false};
};

// Runs one slice; false once the job is over (finished, failed by throwing, or cancelled).
bool RunSlice(Job& job) {
    if (job.cancelled) return false;
    try {
        return job.step();
    } catch (...) {
        // The step keeps its own record of what went wrong; a throw only ends it.
        return false;
    }
}

struct WorkerState {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::shared_ptr<Job>> queue;     // waiting or running, oldest first
    std::vector<std::shared_ptr<Job>> finished;  // waiting for their `done`
    std::map<Worker::JobId, std::shared_ptr<Job>> pending;  // main thread only
    std::thread thread;
    bool stopping = false;
#ifdef __EMSCRIPTEN__
    bool threaded = false;
#else
    bool threaded = true;
#endif
    Worker::JobId nextId = 1;
    int serviceId = 0;

    ~WorkerState() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        if (thread.joinable()) thread.join();
    }

    void Run() {
        std::unique_lock lock(mutex);
        while (true) {
            wake.wait(lock, [this] { return stopping || (threaded && !queue.empty()); });
            if (stopping) return;
            std::shared_ptr<Job> job = queue.front();
            lock.unlock();
            while (RunSlice(*job)) {
                std::lock_guard check(mutex);
                if (stopping) return;
            }
            lock.lock();
            if (!queue.empty() && queue.front() == job) queue.pop_front();
            if (!job->cancelled) finished.push_back(std::move(job));
        }
    }
};

WorkerState& state() {
    static WorkerState s;
    return s;
}

}  // namespace

Worker::JobId Worker::Submit(Step step, Done done) {
    WorkerState& s = state();
    if (!s.serviceId) s.serviceId = FrameServices::Add([] { Worker::Poll(); });
    auto job = std::make_shared<Job>();
    job->id = s.nextId++;
    job->step = std::move(step);
    job->done = std::move(done);
    s.pending[job->id] = job;
    // Outside work the headless frame loop keeps to real time for, until `done` (or a cancel).
    OutsideWork::Begin();
    {
        std::lock_guard lock(s.mutex);
        s.queue.push_back(job);
        if (s.threaded && !s.thread.joinable()) s.thread = std::thread([&s] { s.Run(); });
    }
    s.wake.notify_all();
    return job->id;
}

void Worker::Cancel(JobId id) {
    WorkerState& s = state();
    auto it = s.pending.find(id);
    if (it == s.pending.end()) return;
    std::shared_ptr<Job> job = it->second;
    s.pending.erase(it);
    OutsideWork::End();
    job->cancelled = true;
    std::lock_guard lock(s.mutex);
    // A job not started yet leaves the queue at once; a running one ends after its slice.
    if (!s.threaded || s.queue.empty() || s.queue.front() != job) std::erase(s.queue, job);
}

std::size_t Worker::pendingCount() { return state().pending.size(); }

void Worker::SetThreaded(bool threaded) {
    WorkerState& s = state();
    {
        std::lock_guard lock(s.mutex);
        s.threaded = threaded;
        if (threaded && !s.queue.empty() && !s.thread.joinable()) s.thread = std::thread([&s] { s.Run(); });
    }
    s.wake.notify_all();
}

bool Worker::threaded() {
    WorkerState& s = state();
    std::lock_guard lock(s.mutex);
    return s.threaded;
}

void Worker::Poll() {
    WorkerState& s = state();
    bool threaded;
    {
        std::lock_guard lock(s.mutex);
        threaded = s.threaded;
    }
    if (!threaded) {
        // Slices of the oldest job until this frame's share is spent.
        using SteadyClock = std::chrono::steady_clock;  // a budget of work, not a rule of the game
        const auto end = SteadyClock::now() + std::chrono::duration<double>(kSliceBudgetSeconds);
        while (SteadyClock::now() < end) {
            std::shared_ptr<Job> job;
            {
                std::lock_guard lock(s.mutex);
                if (s.queue.empty() || s.threaded) break;
                job = s.queue.front();
            }
            if (RunSlice(*job)) continue;
            std::lock_guard lock(s.mutex);
            if (!s.queue.empty() && s.queue.front() == job) s.queue.pop_front();
            if (!job->cancelled) s.finished.push_back(std::move(job));
        }
    }
    std::vector<std::shared_ptr<Job>> finished;
    {
        std::lock_guard lock(s.mutex);
        finished.swap(s.finished);
    }
    for (auto& job : finished) {
        if (job->cancelled || !s.pending.erase(job->id)) continue;
        OutsideWork::End();
        if (!job->done) continue;
        try {
            job->done();
        } catch (const std::exception& e) {
            Log::Error(fmt::format("Background job {} completion threw: {}", job->id, e.what()));
        }
    }
}

}  // namespace engine
