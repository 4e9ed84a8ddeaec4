/*
 * Converts between local wall time and ISO 8601 text. Values hold only local time, so the UTC
 * offset is worked out from the system's zone rules when needed: by wall time when writing, by UTC
 * instant when reading. Parse moves a small cursor over the text and gives up at the first
 * mismatch.
 */
#include "core/DateTime.h"

#include <cctype>
#include <ctime>
#include <fmt/format.h>

#include "engine/core/Clock.h"

namespace {

using namespace std::chrono;

// Local offset from UTC in seconds at the given local wall time (DST as the zone says).
long LocalOffsetAt(DateTime::Micros local) {
    // Floor rounds towards the past, so the time of day left over is never negative, even before
    // 1970.
    const auto days = floor<std::chrono::days>(local);
    const year_month_day ymd{days};
    const hh_mm_ss hms{floor<seconds>(local - days)};
    std::tm tm{};
    tm.tm_year = static_cast<int>(ymd.year()) - 1900;
    tm.tm_mon = static_cast<int>(static_cast<unsigned>(ymd.month())) - 1;
    tm.tm_mday = static_cast<int>(static_cast<unsigned>(ymd.day()));
    tm.tm_hour = static_cast<int>(hms.hours().count());
    tm.tm_min = static_cast<int>(hms.minutes().count());
    tm.tm_sec = static_cast<int>(hms.seconds().count());
    // A negative value makes mktime decide itself whether daylight saving applies at this wall
    // time.
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    if (t == static_cast<std::time_t>(-1)) return 0;
    std::tm localTm{};
    localtime_r(&t, &localTm);
    return localTm.tm_gmtoff;
}

// Local offset in seconds at the given UTC instant.
long LocalOffsetAtUtc(sys_seconds utc) {
    // Straight from seconds: the system clock's nanoseconds only span 1678..2262.
    const auto t = static_cast<std::time_t>(utc.time_since_epoch().count());
    std::tm localTm{};
    // The call returns null when the date can't be represented; the offset then counts as 0.
    if (!localtime_r(&t, &localTm)) return 0;
    return localTm.tm_gmtoff;
}

struct Reader {
    std::string_view s;
    size_t i = 0;
    bool Digits(int count, int& out) {
        // Exactly count digits must follow. On failure neither the cursor nor out changes, as both
        // are written only after the whole run has been read.
        if (i + static_cast<size_t>(count) > s.size()) return false;
        int v = 0;
        for (int k = 0; k < count; ++k) {
            const char c = s[i + static_cast<size_t>(k)];
            if (c < '0' || c > '9') return false;
            v = v * 10 + (c - '0');
        }
        i += static_cast<size_t>(count);
        out = v;
        return true;
    }
    bool Char(char c) {
        if (i < s.size() && s[i] == c) {
            ++i;
            return true;
        }
        return false;
    }
    bool AtEnd() const { return i == s.size(); }
};

}  // namespace

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second, int microsecond) {
    // Parts beyond their range carry over: hour 25 on March 14 gives 01:00 on March 15.
    const local_days d{std::chrono::year(year) / month / day};
    return DateTime(d + hours(hour) + minutes(minute) + seconds(second) + microseconds(microsecond));
}

DateTime DateTime::Now() { return DateTime(engine::Clock::Local()); }

// Floor finds the midnight before the value; a plain cast would round dates before 1970 up to the
// following midnight.
DateTime DateTime::Date() const { return DateTime(Micros(floor<days>(local_))); }

DateTime DateTime::AddSeconds(double s) const {
    // 1.5 becomes 1500000 microseconds; anything finer than a microsecond is cut off towards zero.
    return DateTime(local_ + microseconds(static_cast<std::int64_t>(s * 1e6)));
}

double DateTime::SecondsSince(const DateTime& earlier) const {
    return static_cast<double>((local_ - earlier.local_).count()) / 1e6;
}

int DateTime::Year() const { return static_cast<int>(year_month_day{floor<days>(local_)}.year()); }
int DateTime::Month() const {
    return static_cast<int>(static_cast<unsigned>(year_month_day{floor<days>(local_)}.month()));
}
int DateTime::Day() const { return static_cast<int>(static_cast<unsigned>(year_month_day{floor<days>(local_)}.day())); }

std::string DateTime::ToIso8601() const {
    const auto d = floor<days>(local_);
    const year_month_day ymd{d};
    const hh_mm_ss hms{local_ - d};
    std::string text = fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", static_cast<int>(ymd.year()),
                                   static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                                   hms.hours().count(), hms.minutes().count(), hms.seconds().count());
    if (const auto micros = hms.subseconds().count(); micros != 0) {
        // Padding to six digits keeps leading zeros: 50 microseconds give "000050", trimmed to
        // "00005". The trimming ends because a nonzero count has a nonzero digit.
        std::string fraction = fmt::format("{:06}", micros);
        while (fraction.back() == '0') fraction.pop_back();
        text += "." + fraction;
    }
    // Without an offset, Parse takes the text as local time and returns the same minimum value in
    // whatever zone it is read.
    if (IsMinValue()) return text;
    const long offset = LocalOffsetAt(local_);
    // The sign is handled apart so that division and remainder stay positive: -12600 seconds are
    // 210 minutes, written "-03:30".
    const long minutesTotal = (offset < 0 ? -offset : offset) / 60;
    text += fmt::format("{}{:02}:{:02}", offset < 0 ? '-' : '+', minutesTotal / 60, minutesTotal % 60);
    return text;
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
    Reader r{text};
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (!r.Digits(4, y) || !r.Char('-') || !r.Digits(2, mo) || !r.Char('-') || !r.Digits(2, d)) return std::nullopt;
    if (!r.Char('T') || !r.Digits(2, h) || !r.Char(':') || !r.Digits(2, mi) || !r.Char(':') || !r.Digits(2, s))
        return std::nullopt;
    std::int64_t micros = 0;
    if (r.Char('.')) {
        int digits = 0;
        std::int64_t scale = 100000;
        while (r.i < text.size() && std::isdigit(static_cast<unsigned char>(text[r.i]))) {
            // Each digit weighs a tenth of the one before: ".25" gives 200000 + 50000 = 250000.
            // Digits after the sixth are read but ignored.
            if (digits < 6) micros += (text[r.i] - '0') * scale;
            scale /= 10;
            ++digits;
            ++r.i;
        }
        if (digits == 0) return std::nullopt;
    }
    const year_month_day ymd{year(y), month(static_cast<unsigned>(mo)), day(static_cast<unsigned>(d))};
    // Rejects dates such as February 30, and second 60, before any arithmetic uses them.
    if (y < 1 || !ymd.ok() || h > 23 || mi > 59 || s > 59) return std::nullopt;
    const auto wall = local_days(ymd) + hours(h) + minutes(mi) + seconds(s) + microseconds(micros);
    if (r.AtEnd()) return DateTime(Micros(wall));

    long offset = 0;
    if (r.Char('Z')) {
        offset = 0;
    } else {
        const bool negative = r.Char('-');
        if (!negative && !r.Char('+')) return std::nullopt;
        int oh = 0, om = 0;
        if (!r.Digits(2, oh) || !r.Char(':') || !r.Digits(2, om) || oh > 23 || om > 59) return std::nullopt;
        offset = (oh * 3600L + om * 60L) * (negative ? -1 : 1);
    }
    // Text left over after the offset makes the whole input invalid.
    if (!r.AtEnd()) return std::nullopt;
    // Local time is UTC plus the offset, so the offset is subtracted: 10:00+02:00 is 08:00 UTC,
    // which becomes 09:00 in a zone one hour ahead.
    const auto utc = sys_time<microseconds>(wall.time_since_epoch() - seconds(offset));
    // Looked up by instant, since a wall time can occur twice when clocks go back but a UTC
    // instant can't.
    const long localOffset = LocalOffsetAtUtc(floor<seconds>(utc));
    const DateTime local(Micros(utc.time_since_epoch() + seconds(localOffset)));
    // Only what the text form can hold again (four-digit years).
    if (local.Year() < 1 || local.Year() > 9999) return std::nullopt;
    return local;
}
