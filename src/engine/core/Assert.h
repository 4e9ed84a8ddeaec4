#pragma once
// Invariants of the code, checked where a broken one would otherwise go on quietly: a failed
// check prints its file, line, condition and reason on stderr and aborts. Checks are on in
// debug builds and wherever ROOST_ASSERTS is defined (the sanitizer and thread-checking test
// builds); a release build compiles them away without evaluating the condition.
//
// Only for what the code itself guarantees. Data from outside (files, records, remote values,
// server answers) is answered with an error the caller handles, never asserted.
#if !defined(NDEBUG) || defined(ROOST_ASSERTS)
#define ROOST_ASSERTS_ON 1
#else
#define ROOST_ASSERTS_ON 0
#endif

namespace engine {

/// Whether ROOST_ASSERT checks in this build.
inline constexpr bool kAssertsOn = ROOST_ASSERTS_ON != 0;

/// Prints "file:line: invariant failed: condition (why)" and aborts.
[[noreturn]] void AssertFailed(const char* file, int line, const char* condition, const char* why) noexcept;

}  // namespace engine

#if ROOST_ASSERTS_ON
#define ROOST_ASSERT(condition, why) \
    ((condition) ? static_cast<void>(0) : ::engine::AssertFailed(__FILE__, __LINE__, #condition, why))
#else
#define ROOST_ASSERT(condition, why) static_cast<void>(sizeof(!(condition)))
#endif
