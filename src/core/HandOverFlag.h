#pragma once
// A hand-over from an outside service's thread to the main thread: the service's callback
// raises it, the main thread's per-frame step takes it. It counts, so two events of one kind
// that arrive before the main thread looks are both handled.
#include <atomic>

class HandOverFlag {
public:
    /// Any thread.
    void Set() { count_.fetch_add(1, std::memory_order_release); }
    /// Main thread: how many events arrived since the last take (0 when none).
    int Take() { return count_.exchange(0, std::memory_order_acq_rel); }
    bool IsSet() const { return count_.load(std::memory_order_acquire) > 0; }
    void Clear() { count_.store(0, std::memory_order_release); }

private:
    std::atomic<int> count_{0};
};
