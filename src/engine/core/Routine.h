#pragma once
// Routines: C++20 coroutines that span frames, owned by the component that started them.
//
//   Routine FreeAllBirdRoutine() {
//       while (...) { ...; co_await WaitForSeconds(0.05f); }
//   }
//   StartCoroutine(FreeAllBirdRoutine());
//
// A routine runs at once up to its first wait. Waits: NextFrame() (resume next frame),
// WaitForSeconds(s) (game time, scaled by timeScale), WaitForSecondsRealtime(s) (real time),
// WaitForEndOfFrame() (after this frame's updates and drawing), WaitUntil(pred), or another
// Routine (runs inside this one). Stopping a routine destroys its frame at once, unwinding locals;
// a routine that stops itself is unwound as soon as it suspends.
#include "engine/core/Coroutine.h"
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

class Routine {
public:
    enum class WaitKind { None, NextFrame, GameTime, RealTime, EndOfFrame, Until };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        double until = 0;           // GameTime / RealTime deadline
        std::int64_t frame = 0;     // NextFrame: the frame it was asked in
        std::function<bool()> predicate;
        std::coroutine_handle<promise_type> parent;  // the routine awaiting this one
        std::coroutine_handle<promise_type> child;   // the routine this one awaits
        bool done = false;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
#if ROOST_SYMMETRIC_TRANSFER
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                h.promise().done = true;
                if (auto p = h.promise().parent) return p;
                return std::noop_coroutine();
            }
#else
            void await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                h.promise().done = true;
                if (auto p = h.promise().parent) p.resume();  // nothing of this frame is read after
            }
#endif
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) { Release(); handle_ = std::exchange(o.handle_, {}); }
        return *this;
    }
    ~Routine() { Release(); }

    Handle handle() const { return handle_; }
    bool done() const { return !handle_ || handle_.promise().done; }

    // Awaiting a routine runs it inside the caller.
    bool await_ready() const noexcept { return done(); }
#if ROOST_SYMMETRIC_TRANSFER
    std::coroutine_handle<> await_suspend(Handle caller) noexcept {
        handle_.promise().parent = caller;
        caller.promise().child = handle_;
        return handle_;
    }
#else
    void await_suspend(Handle caller) noexcept {
        handle_.promise().parent = caller;
        caller.promise().child = handle_;
        handle_.resume();
    }
#endif
    void await_resume() noexcept {
        if (handle_ && handle_.promise().parent) handle_.promise().parent.promise().child = {};
    }

private:
    void Release() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

/// Identifies a started routine; stale handles are harmless.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

namespace detail {
struct WaitAwaiter {
    Routine::WaitKind kind;
    double seconds = 0;
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
}  // namespace detail

inline detail::WaitAwaiter NextFrame() { return {Routine::WaitKind::NextFrame}; }
inline detail::WaitAwaiter WaitForSeconds(double seconds) { return {Routine::WaitKind::GameTime, seconds}; }
inline detail::WaitAwaiter WaitForSecondsRealtime(double seconds) { return {Routine::WaitKind::RealTime, seconds}; }
inline detail::WaitAwaiter WaitForEndOfFrame() { return {Routine::WaitKind::EndOfFrame}; }
inline detail::WaitAwaiter WaitUntil(std::function<bool()> predicate) {
    return {Routine::WaitKind::Until, 0, std::move(predicate)};
}

}  // namespace engine
