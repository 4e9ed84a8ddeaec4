#pragma once
// Counts heap allocations of the whole program, so a benchmark can report them per frame.
#include <atomic>
#include <cstdlib>
#include <new>

// These replace the global allocator; GCC cannot see that malloc/free pair up behind them.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace bench_alloc {
inline std::atomic<long> count{0};
/// This thread's allocations alone: a frame's figure leaves out the workers (the stuck check's
/// solver) that run beside it on their own time.
inline thread_local long onThisThread = 0;
}

void* operator new(std::size_t size) {
    bench_alloc::count.fetch_add(1, std::memory_order_relaxed);
    ++bench_alloc::onThisThread;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, std::align_val_t align) {
    bench_alloc::count.fetch_add(1, std::memory_order_relaxed);
    ++bench_alloc::onThisThread;
    const std::size_t a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) { return operator new(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
