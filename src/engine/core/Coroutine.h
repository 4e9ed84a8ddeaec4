#pragma once
// The standard coroutine types under one name. The web build's compiler (clang 14 with its own
// library) has them only as <experimental/coroutine>, in std::experimental; this brings them
// into std so the rest of the code spells them the standard way.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::noop_coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif

// Handing control straight from one coroutine to the next (an await_suspend that returns a
// handle) compiles to a tail call, which the web build's WebAssembly target lacks; there the
// next one is resumed from inside await_suspend instead, a frame deeper on the stack.
#ifdef __EMSCRIPTEN__
#define ROOST_SYMMETRIC_TRANSFER 0
#else
#define ROOST_SYMMETRIC_TRANSFER 1
#endif
