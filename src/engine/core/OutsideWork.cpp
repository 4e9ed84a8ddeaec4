#include "engine/core/OutsideWork.h"

#include "engine/core/Platform.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace engine {

namespace {

std::atomic<int> g_pending{0};

// The pacing of the frame loop (its thread only): when the next paced step is due.
struct Pace {
    bool pacing = false;
    std::chrono::steady_clock::time_point due;
};
Pace g_pace;

}  // namespace

void OutsideWork::Begin() { g_pending.fetch_add(1); }

void OutsideWork::End() {
    // Never below zero, whatever an unbalanced caller does.
    int now = g_pending.load();
    while (now > 0 && !g_pending.compare_exchange_weak(now, now - 1)) {
    }
}

int OutsideWork::pending() { return g_pending.load(); }

void OutsideWork::PaceHeadlessStep(double stepSeconds) {
    using clock = std::chrono::steady_clock;
    if (g_pending.load() <= 0 || !(stepSeconds > 0)) {
        g_pace.pacing = false;
        return;
    }
    const auto now = clock::now();
    const auto step = std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(stepSeconds));
    if (!g_pace.pacing) {
        // The first paced step runs at once; the next one is due a step later.
        g_pace.pacing = true;
        g_pace.due = now + step;
        return;
    }
    // Far behind (slow frames): steps go on from now instead of racing to catch up.
    if (g_pace.due < now - 4 * step) g_pace.due = now;
    // A sleep, which in the web page also hands the browser its turn.
    if (g_pace.due > now) Platform::EndFrame(std::chrono::duration<double>(g_pace.due - now).count());
    g_pace.due += step;
}

}  // namespace engine
