#pragma once
// A local calendar date-time with microsecond resolution, as the player records keep it. The
// default value is the minimum (year 1, January 1, 00:00:00). Text form: ISO 8601, with the
// local UTC offset for every value but the minimum ("2026-03-14T00:00:00+01:00").
#include <chrono>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class DateTime {
public:
    using Micros = std::chrono::local_time<std::chrono::microseconds>;

    DateTime() = default;
    explicit DateTime(Micros local) : local_(local) {}
    /// A local date-time from its parts (no range check beyond what the calendar needs).
    static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                              int microsecond = 0);

    static DateTime MinValue() { return DateTime(); }
    /// Now, as the engine clock tells it (stepped in headless runs).
    static DateTime Now();
    /// Today at local midnight.
    static DateTime Today() { return Now().Date(); }

    /// The same day at midnight.
    DateTime Date() const;
    DateTime AddDays(int days) const { return DateTime(local_ + std::chrono::days(days)); }
    DateTime AddSeconds(double seconds) const;
    /// Seconds from `earlier` to this (negative when this is earlier).
    double SecondsSince(const DateTime& earlier) const;

    int Year() const;
    int Month() const;
    int Day() const;
    bool IsMinValue() const { return *this == MinValue(); }
    Micros local() const { return local_; }

    /// ISO 8601; the offset is the local zone's at that moment (none for the minimum value).
    std::string ToIso8601() const;
    /// Reads ISO 8601 back: with an offset (or Z) the instant is turned into local time; without
    /// one the text is taken as local time. Nothing for text that is not a valid date-time.
    static std::optional<DateTime> Parse(std::string_view text);

    // Spelled out: the web build's library has no <=> for std::chrono::duration, only < and ==.
    std::strong_ordering operator<=>(const DateTime&) const = default;

private:
    Micros local_{std::chrono::sys_days(std::chrono::year(1) / std::chrono::January / 1).time_since_epoch()};
};
