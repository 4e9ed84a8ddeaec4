// The engine clock: stepped with the unscaled frame time, jumped by scripts, following the wall
// clock in a window without ever running the monotonic count back, and the local calendar by
// the zone's summer-time rules.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"

namespace {

using engine::Clock;
using namespace std::chrono;

Clock::UtcTime At(const char* iso) {
    const auto t = Clock::ParseIso8601(iso);
    EXPECT_TRUE(t) << iso;
    return t.value_or(Clock::UtcTime{});
}

// Central European time: +01:00 in winter, +02:00 from the last Sunday of March.
class ClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* tz = std::getenv("TZ")) saved_ = tz, hadTz_ = true;
        setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
        tzset();
    }
    void TearDown() override {
        if (hadTz_) setenv("TZ", saved_.c_str(), 1);
        else unsetenv("TZ");
        tzset();
        Clock::StepFrom(Clock::Utc());
    }
    std::string saved_;
    bool hadTz_ = false;
};

TEST_F(ClockTest, SteppedClockMovesWithTheUnscaledFrameTimeAndWithJumps) {
    Clock::StepFrom(At("2026-12-24T10:00:00+01:00"));
    const double start = Clock::Monotonic();
    engine::Runtime runtime;
    runtime.timeScale = 0;  // the consent popup stops the game clock, not the calendar
    for (int i = 0; i < 60; ++i) runtime.Step(1.0f / 60.0f);
    EXPECT_EQ(Clock::Utc(), At("2026-12-24T09:00:01Z"));
    EXPECT_NEAR(Clock::Monotonic() - start, 1.0, 1e-5);

    Clock::Jump(3600);
    EXPECT_EQ(Clock::Local(), Clock::LocalTime(local_days(2026y / December / 24) + 11h + 1s));
    EXPECT_NEAR(Clock::Monotonic() - start, 3601.0, 1e-5);
    Clock::Jump(-5);  // never backwards
    Clock::Jump(0);
    EXPECT_NEAR(Clock::Monotonic() - start, 3601.0, 1e-5);
}

// `clock =SECONDS`: the monotonic count reads exactly that (to the microsecond), the calendar
// moves by as much, never backwards; the frames after it step as from a fresh start.
TEST_F(ClockTest, JumpToSetsTheCountExactlyAndNeverGoesBack) {
    Clock::StepFrom(At("2026-12-24T10:00:00Z"));
    for (int i = 0; i < 7; ++i) Clock::Advance(1.0 / 60);  // leaves a fraction of a microsecond over
    const auto before = Clock::Utc();
    const double start = Clock::Monotonic();
    const double target = std::floor(start) + 100.000001;
    ASSERT_TRUE(Clock::JumpTo(target));
    EXPECT_EQ(std::llround(Clock::Monotonic() * 1e6), std::llround(target * 1e6));
    EXPECT_EQ((Clock::Utc() - before).count(), std::llround((target - start) * 1e6));
    ASSERT_TRUE(Clock::JumpTo(target));  // where it stands: nothing moves
    EXPECT_EQ(std::llround(Clock::Monotonic() * 1e6), std::llround(target * 1e6));
    EXPECT_FALSE(Clock::JumpTo(target - 0.000001));
    EXPECT_FALSE(Clock::JumpTo(-1));
    EXPECT_EQ(std::llround(Clock::Monotonic() * 1e6), std::llround(target * 1e6));
    // The next frames: 16,666 µs, then the carried fraction makes the second 16,667.
    Clock::Advance(1.0 / 60);
    EXPECT_EQ(std::llround(Clock::Monotonic() * 1e6) - std::llround(target * 1e6), 16666);
    Clock::Advance(1.0 / 60);
    EXPECT_EQ(std::llround(Clock::Monotonic() * 1e6) - std::llround(target * 1e6), 33333);
}

TEST_F(ClockTest, GapsOnTheMonotonicCountIgnoreSummerTimeWhileTheCalendarFollowsIt) {
    // 01:30 local on the night the clocks go forward; one hour later it is 03:30.
    Clock::StepFrom(At("2026-03-29T01:30:00"));
    const double start = Clock::Monotonic();
    const auto before = Clock::Local();
    Clock::Advance(3600);
    EXPECT_EQ(Clock::Local() - before, hours(2));
    EXPECT_NEAR(Clock::Monotonic() - start, 3600.0, 1e-6);
    EXPECT_EQ(Clock::ToUtc(Clock::Local()), Clock::Utc());
}

TEST_F(ClockTest, FollowingTheWallClockKeepsTheMonotonicCountGoing) {
    Clock::StepFrom(At("2030-01-01T00:00:00Z"));
    Clock::Jump(1e6);  // far ahead of the process's steady clock
    const double stepped = Clock::Monotonic();
    Clock::FollowWallClock();
    EXPECT_FALSE(Clock::stepped());
    EXPECT_GE(Clock::Monotonic(), stepped);
    const auto wall = duration_cast<seconds>(system_clock::now().time_since_epoch());
    EXPECT_NEAR(static_cast<double>(duration_cast<seconds>(Clock::Utc().time_since_epoch()).count()),
                static_cast<double>(wall.count()), 2.0);
    // Frames do not move the wall clock; a jump does.
    Clock::Advance(3600);
    EXPECT_LT(Clock::Monotonic() - stepped, 60);
    Clock::Jump(86400);
    EXPECT_NEAR(static_cast<double>(duration_cast<seconds>(Clock::Utc().time_since_epoch()).count()),
                static_cast<double>(wall.count() + 86400), 2.0);
}

TEST_F(ClockTest, ReadsIso8601StartTimes) {
    struct Case {
        const char* text;
        const char* utc;  // the same instant in UTC; null: refused
    } cases[] = {
        {"2026-12-24T10:00:00", "2026-12-24T09:00:00Z"},  // local winter time
        {"2026-07-01T10:00:00", "2026-07-01T08:00:00Z"},  // local summer time
        {"2026-12-24T10:00:00Z", "2026-12-24T10:00:00Z"},
        {"2026-12-24T10:00:00-05:30", "2026-12-24T15:30:00Z"},
        {"2026-12-24T10:00:00.5+01:00", "2026-12-24T09:00:00.5Z"},
        {"", nullptr},
        {"2026-12-24", nullptr},
        {"2026-02-30T10:00:00", nullptr},
        {"2026-12-24T24:00:00", nullptr},
        {"2026-12-24T10:00:00+1", nullptr},
        {"2026-12-24T10:00:00Zx", nullptr},
        {"2026-12-24 10:00:00", nullptr},
        {"1969-12-31T23:00:00Z", nullptr},
    };
    for (const auto& c : cases) {
        const auto parsed = Clock::ParseIso8601(c.text);
        if (!c.utc) {
            EXPECT_FALSE(parsed) << c.text;
            continue;
        }
        ASSERT_TRUE(parsed) << c.text;
        const auto expected = Clock::ParseIso8601(c.utc);
        ASSERT_TRUE(expected) << c.utc;
        EXPECT_EQ(*parsed, *expected) << c.text;
    }
}

}  // namespace
