#pragma once
// A calendar instant with 100 ns ticks counted from 0001-01-01T00:00:00, the range the game's
// stored dates use ("the minimum date-time" is tick 0, the maximum the last tick of 9999-12-31).
// Kind says whether it is UTC or local.
#include <cstdint>
#include <optional>
#include <string>

namespace mf {
struct DateTime {
    static constexpr int64_t TicksPerSecond = 10'000'000;
    // Ticks from year 1 to the Unix epoch.
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;

    int64_t ticks = 0;

    // The last tick of 9999-12-31: no date the game reads or stores lies after it.
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;

    static DateTime MinValue() { return DateTime{0}; }
    static DateTime MaxValue() { return DateTime{MaxTicks}; }
    static DateTime FromUnixSeconds(double seconds) {
        return DateTime{UnixEpochTicks + int64_t(seconds * double(TicksPerSecond))};
    }
    double ToUnixSeconds() const { return double(ticks - UnixEpochTicks) / double(TicksPerSecond); }
    DateTime AddSeconds(double s) const { return DateTime{ticks + int64_t(s * double(TicksPerSecond))}; }
    // The moment rounded up to its whole second: written down as text and read back, it is
    // never earlier than the one meant.
    DateTime WholeSecondUp() const {
        const int64_t part = ticks % TicksPerSecond;
        return part > 0 ? DateTime{ticks - part + TicksPerSecond} : *this;
    }
    double SecondsSince(const DateTime& earlier) const {
        int64_t difference = 0;
        // Ticks far apart (a damaged save's) do not fit one int64; their distance is huge either way.
        if (__builtin_sub_overflow(ticks, earlier.ticks, &difference))
            return (double(ticks) - double(earlier.ticks)) / double(TicksPerSecond);
        return double(difference) / double(TicksPerSecond);
    }

    // The calendar fields, Date() and the ISO text read ticks outside years 1 to 9999 (which only a
    // damaged save holds) as the nearest end of that range.
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    // Midnight at the start of this instant's day.
    DateTime Date() const;

    static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

    // "2026-12-23T08:30:00Z" style text (the Z is written always; the reader takes it or not).
    std::string ToIso8601() const;
    static std::optional<DateTime> ParseIso8601(const std::string& text);
    // An HTTP "date" header, exactly in its fixed form: "Wed, 23 Dec 2026 08:30:00 GMT" (two-digit
    // day, four-digit year, a leap second :60 allowed). Nothing else is read as one.
    static std::optional<DateTime> ParseHttpDate(const std::string& text);

    auto operator<=>(const DateTime&) const = default;
};
} // namespace mf
