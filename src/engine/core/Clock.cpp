/*
 * Tells the time from one shared State in two modes, chosen by its stepped flag. Stepped, Utc and
 * Monotonic each add the same steppedMicros to a base of their own, so Advance and Jump move both
 * with one addition. Following the wall clock, they read the system and steady clocks plus
 * separate jump offsets. FollowWallClock and StepFrom carry the monotonic count across a switch of
 * mode. The conversions and ParseIso8601 do not touch the state; they rely on the C library's time
 * zone rules.
 */
#include "engine/core/Clock.h"

#include <atomic>
#include <cctype>
#include <cmath>
#include <cstring>
#include <ctime>

namespace engine {

namespace {

using namespace std::chrono;
using Micros = Clock::Micros;

std::int64_t WallUtcMicros() { return duration_cast<Micros>(system_clock::now().time_since_epoch()).count(); }

// The zero point of the steady count, fixed at the first call; S() calls it so that it is set no
// later than the first use of the clock.
const steady_clock::time_point& Origin() {
    static const steady_clock::time_point origin = steady_clock::now();
    return origin;
}

struct State {
    std::atomic<bool> stepped{true};
    // Stepped: the instant at the start of stepping, and the seconds stepped since (frames and
    // jumps), kept in microseconds so that readers on other threads see whole values.
    std::atomic<std::int64_t> startUtc{WallUtcMicros()};
    std::atomic<std::int64_t> steppedMicros{0};
    // The monotonic count when stepping began (it goes on from there).
    std::atomic<std::int64_t> monotonicBase{0};
    // Wall mode: jumps added to the system clock, and what is added to the steady clock (the
    // same jumps, plus the lead the stepped count had when the wall clock took over).
    std::atomic<std::int64_t> utcJumpMicros{0};
    std::atomic<std::int64_t> monotonicJumpMicros{0};
    // Sub-microsecond remainders of the frame steps, so that 1/60 s frames do not drift.
    double carry = 0;
};

State& S() {
    static State s;
    (void)Origin();
    return s;
}

std::int64_t SteadyMicros() { return duration_cast<Micros>(steady_clock::now() - Origin()).count(); }

// Two frames of 1/60 s give 16666 (carry 0.667) and then 16667 (carry 0.333); cutting each one
// alone would lose two thirds of a microsecond per frame.
std::int64_t ToMicros(double seconds, double& carry) {
    const double exact = seconds * 1e6 + carry;
    const auto whole = static_cast<std::int64_t>(exact);
    carry = exact - static_cast<double>(whole);
    return whole;
}

// Moves p only on success. A terminator is not a digit, so a short text fails before anything past
// its end is read.
bool Digits(const char*& p, int count, int& out) {
    int v = 0;
    for (int i = 0; i < count; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(p[i]))) return false;
        v = v * 10 + (p[i] - '0');
    }
    p += count;
    out = v;
    return true;
}

}  // namespace

Clock::UtcTime Clock::Utc() {
    auto& s = S();
    if (s.stepped.load()) return UtcTime(Micros(s.startUtc.load() + s.steppedMicros.load()));
    return UtcTime(Micros(WallUtcMicros() + s.utcJumpMicros.load()));
}

Clock::LocalTime Clock::Local() { return ToLocal(Utc()); }

double Clock::Monotonic() {
    auto& s = S();
    if (s.stepped.load()) return static_cast<double>(s.monotonicBase.load() + s.steppedMicros.load()) / 1e6;
    return static_cast<double>(SteadyMicros() + s.monotonicJumpMicros.load()) / 1e6;
}

void Clock::FollowWallClock() {
    auto& s = S();
    if (!s.stepped.load()) return;
    // Keep the monotonic count going up: the steady clock may stand behind the stepped count.
    const std::int64_t steppedNow = s.monotonicBase.load() + s.steppedMicros.load();
    const std::int64_t steady = SteadyMicros();
    // With 100 s stepped and the steady clock at 30 s, 70 s are added and the count goes on from
    // 100. If the steady clock is ahead, nothing is added and the count leaps forward to it.
    s.monotonicJumpMicros = steppedNow > steady ? steppedNow - steady : 0;
    s.utcJumpMicros = 0;
    // Switched last, so a reader who sees wall mode also sees the offsets prepared for it.
    s.stepped = false;
}

void Clock::StepFrom(UtcTime start) {
    auto& s = S();
    // Read before anything changes, while the old mode still gives the right count; it becomes the
    // base on which the new steps build.
    const auto monotonicNow = static_cast<std::int64_t>(Monotonic() * 1e6);
    s.stepped = false;  // readers see the wall clock while the stepped state is rewritten
    s.monotonicBase = monotonicNow;
    s.steppedMicros = 0;
    s.startUtc = start.time_since_epoch().count();
    s.carry = 0;
    s.stepped = true;
}

bool Clock::stepped() { return S().stepped.load(); }

void Clock::Advance(double seconds) {
    auto& s = S();
    // Written as a negation so that NaN is turned away along with zero and negative times.
    if (!s.stepped.load() || !(seconds > 0)) return;
    s.steppedMicros += ToMicros(seconds, s.carry);
}

void Clock::Jump(double seconds) {
    auto& s = S();
    if (!(seconds > 0)) return;
    // A carry of its own: the jump's fraction of a microsecond is dropped and the frames'
    // remainder stays as it was.
    double carry = 0;
    const std::int64_t micros = ToMicros(seconds, carry);
    if (s.stepped.load()) s.steppedMicros += micros;
    else {
        s.utcJumpMicros += micros;
        s.monotonicJumpMicros += micros;
    }
}

bool Clock::JumpTo(double seconds) {
    auto& s = S();
    // The upper limit keeps the product below at 1e18 microseconds, which fits a signed 64-bit
    // integer.
    if (!std::isfinite(seconds) || seconds < 0 || seconds > 1e12) return false;
    const auto target = static_cast<std::int64_t>(std::llround(seconds * 1e6));
    if (s.stepped.load()) {
        const std::int64_t now = s.monotonicBase.load() + s.steppedMicros.load();
        if (target < now) return false;
        // At 2.5 s, a jump to 10 adds 7.5 s, and Utc moves by the same amount because it shares
        // this counter. A target equal to the count succeeds and adds nothing.
        s.steppedMicros += target - now;
        s.carry = 0;
        return true;
    }
    // Read once for both additions: a second reading of the running clock would move the instant
    // and the count by different amounts.
    const std::int64_t now = SteadyMicros() + s.monotonicJumpMicros.load();
    if (target < now) return false;
    s.utcJumpMicros += target - now;
    s.monotonicJumpMicros += target - now;
    return true;
}

Clock::LocalTime Clock::ToLocal(UtcTime utc) {
    // Rounds down, not towards zero, so half a second before 1970 belongs to second -1. Only the
    // offset lookup uses it; the result keeps the fraction.
    const auto secs = floor<seconds>(utc);
    const auto t = static_cast<std::time_t>(secs.time_since_epoch().count());
    std::tm tm{};
    // Seconds east of UTC, summer time included; zero if the lookup fails.
    const long offset = localtime_r(&t, &tm) ? tm.tm_gmtoff : 0;
    return LocalTime(utc.time_since_epoch() + seconds(offset));
}

Clock::UtcTime Clock::ToUtc(LocalTime local) {
    const auto day = floor<days>(local);
    const year_month_day ymd{day};
    const hh_mm_ss hms{floor<seconds>(local - day)};
    std::tm tm{};
    // tm counts years from 1900 and months from 0: December 2026 is 126 and 11.
    tm.tm_year = static_cast<int>(ymd.year()) - 1900;
    tm.tm_mon = static_cast<int>(static_cast<unsigned>(ymd.month())) - 1;
    tm.tm_mday = static_cast<int>(static_cast<unsigned>(ymd.day()));
    tm.tm_hour = static_cast<int>(hms.hours().count());
    tm.tm_min = static_cast<int>(hms.minutes().count());
    tm.tm_sec = static_cast<int>(hms.seconds().count());
    // Leaves it to mktime to decide whether summer time applies on that date.
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    const auto fraction = local - floor<seconds>(local);
    // mktime reports failure as -1; the local reading is then taken as if it were UTC.
    if (t == static_cast<std::time_t>(-1)) return UtcTime(local.time_since_epoch());
    return UtcTime(duration_cast<Micros>(seconds(t)) + fraction);
}

std::optional<Clock::UtcTime> Clock::ParseIso8601(const char* text) {
    if (!text) return std::nullopt;
    const char* p = text;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    // The order matters: each test returns at the first mismatch, so p never steps beyond the
    // terminator and reads on.
    if (!Digits(p, 4, y) || *p++ != '-' || !Digits(p, 2, mo) || *p++ != '-' || !Digits(p, 2, d)) return std::nullopt;
    if (*p++ != 'T' || !Digits(p, 2, h) || *p++ != ':' || !Digits(p, 2, mi) || *p++ != ':' || !Digits(p, 2, s))
        return std::nullopt;
    std::int64_t micros = 0;
    if (*p == '.') {
        ++p;
        int digits = 0;
        // ".25" adds 200000 and 50000 microseconds. Digits after the sixth are read but not
        // counted.
        for (std::int64_t scale = 100000; std::isdigit(static_cast<unsigned char>(*p)); ++p, ++digits, scale /= 10)
            if (digits < 6) micros += (*p - '0') * scale;
        if (digits == 0) return std::nullopt;
    }
    const year_month_day ymd{year(y), month(static_cast<unsigned>(mo)), day(static_cast<unsigned>(d))};
    // ok() refuses dates such as 30 February; second 60 and hour 24 are refused as well.
    if (y < 1970 || !ymd.ok() || h > 23 || mi > 59 || s > 59) return std::nullopt;
    const auto wall = local_days(ymd) + hours(h) + minutes(mi) + seconds(s) + Micros(micros);
    if (*p == '\0') return ToUtc(LocalTime(wall));
    long offset = 0;
    if (*p == 'Z') {
        ++p;
    } else if (*p == '+' || *p == '-') {
        const bool negative = *p++ == '-';
        int oh = 0, om = 0;
        if (!Digits(p, 2, oh) || *p++ != ':' || !Digits(p, 2, om) || oh > 23 || om > 59) return std::nullopt;
        // "+01:00" gives 3600, which is subtracted below: 10:00 there is 09:00 UTC.
        offset = (oh * 3600L + om * 60L) * (negative ? -1 : 1);
    } else {
        return std::nullopt;
    }
    if (*p != '\0') return std::nullopt;
    return UtcTime(wall.time_since_epoch() - seconds(offset));
}

}  // namespace engine
