#pragma once
// Work that must never hold up a frame, such as decoding a downloaded picture. A job is cut into
// slices: each call of its step does a bounded piece and says whether more is left. Where the
// platform has threads, jobs run one after another on a background thread of the engine's; where
// it has none (the browser), the frame step runs their slices between frames, a few milliseconds'
// worth a frame. Either way `done` runs on the main thread in a later frame step (a frame
// service), never inside Submit, and never for a cancelled job.
#include <cstddef>
#include <cstdint>
#include <functional>

namespace engine {

class Worker {
public:
    using JobId = std::uint64_t;
    /// One slice of the job; true while work is left. Runs on the worker's thread (or sliced on
    /// the main thread): it must touch nothing but the job's own state.
    using Step = std::function<bool()>;
    using Done = std::function<void()>;

    /// Main-thread time a frame gives slices where there are no threads.
    static constexpr double kSliceBudgetSeconds = 0.004;

    /// Queues a job; main thread only.
    static JobId Submit(Step step, Done done);
    /// The step is not called again (a slice under way finishes) and `done` never runs.
    static void Cancel(JobId id);
    /// Jobs submitted whose `done` has not run yet (nor been cancelled); they count as outside work
    /// in flight (OutsideWork), so a headless run keeps to real time while they run.
    static std::size_t pendingCount();

    /// Threads (the default where the platform has them) or slices on the main loop.
    static void SetThreaded(bool threaded);
    static bool threaded();

    /// Delivers finished jobs and, without threads, runs slices (the frame step calls this).
    static void Poll();
};

}  // namespace engine
