#pragma once
// The one clock of "now" for every rule that measures time or compares dates.
//
//   Clock::Utc()        the current instant (UTC, microseconds)
//   Clock::Local()      the same instant as a local calendar date-time (the zone's offset, DST)
//   Clock::Monotonic()  seconds since the process started; never goes back, whatever the
//                       system clock or summer time do
//
// Gaps (between ads, before the first ad, loading time) are differences of Monotonic(); dates
// (day counting, first open) come from Local(); event stamps from Utc(). No game code reads the
// system clock itself.
//
// Two modes. Following the wall clock (a window): Utc() is the system clock, Monotonic() the
// steady clock. Stepped (headless runs and tests, the default): the clock stands still except
// where Runtime::Step advances it by each frame's unscaled time, starting from the wall clock
// at first use or from StepFrom(start) (--now). In both modes Jump(s) moves both the instant and
// the monotonic count forward at once (the script command `clock +SECONDS`), and JumpTo(s) moves
// them so that the count reads exactly s (`clock =SECONDS`).
// Safe to read from any thread (event stamps are written off the main thread).
#include <chrono>
#include <optional>

namespace engine {

class Clock {
public:
    using Micros = std::chrono::microseconds;
    using UtcTime = std::chrono::sys_time<Micros>;
    using LocalTime = std::chrono::local_time<Micros>;

    static UtcTime Utc();
    static LocalTime Local();
    /// Seconds since the process started (stepped: the frame time and jumps since StepFrom).
    static double Monotonic();

    /// Follows the system clock from now on (a window); the monotonic count goes on from where it
    /// stands.
    static void FollowWallClock();
    /// Stepped from `start`; the monotonic count goes on from where it stands.
    static void StepFrom(UtcTime start);
    static bool stepped();

    /// One frame's unscaled time (Runtime::Step calls it); nothing when following the wall clock.
    static void Advance(double seconds);
    /// Moves the instant and the monotonic count forward by `seconds` (≥ 0) in either mode.
    static void Jump(double seconds);
    /// Moves the monotonic count forward to exactly `seconds` (to the microsecond) and the instant
    /// by as much; false, and nothing moves, when that lies behind the count. Stepped, the next
    /// frames step as from a fresh start (the first one 16,666 µs of a 1/60 s frame).
    static bool JumpTo(double seconds);

    /// The local date-time of an instant, by the local zone's rules at that instant.
    static LocalTime ToLocal(UtcTime utc);
    /// The instant of a local date-time (the earlier one where summer time repeats an hour).
    static UtcTime ToUtc(LocalTime local);
    /// Reads "2026-12-24T10:00:00" (local), "...Z" or "...+01:00"; seconds may carry a fraction.
    static std::optional<UtcTime> ParseIso8601(const char* text);
};

}  // namespace engine
