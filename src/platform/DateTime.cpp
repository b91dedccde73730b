#include "platform/DateTime.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <iterator>
#include <string_view>

namespace mf {
namespace {
// Howard Hinnant's civil-date algorithms, on days since 1970-01-01.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + int64_t(doe) - 719468;
}

struct Civil {
    int64_t y;
    unsigned m, d;
};

Civil CivilFromDays(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = int64_t(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp + (mp < 10 ? 3 : -9);
    return {y + (m <= 2), m, d};
}

constexpr int64_t TicksPerDay = DateTime::TicksPerSecond * 86400;

int64_t InCalendar(int64_t ticks) {
    return ticks < 0 ? 0 : ticks > DateTime::MaxTicks ? DateTime::MaxTicks : ticks;
}

// The epoch falls on a midnight, so days and the time of day come from the ticks' own day count.
static_assert(DateTime::UnixEpochTicks % TicksPerDay == 0);

int64_t DaysSinceEpoch(int64_t ticks) {
    return InCalendar(ticks) / TicksPerDay - DateTime::UnixEpochTicks / TicksPerDay;
}
int64_t TicksIntoDay(int64_t ticks) {
    return InCalendar(ticks) % TicksPerDay;
}
} // namespace

int DateTime::Year() const {
    return int(CivilFromDays(DaysSinceEpoch(ticks)).y);
}
int DateTime::Month() const {
    return int(CivilFromDays(DaysSinceEpoch(ticks)).m);
}
int DateTime::Day() const {
    return int(CivilFromDays(DaysSinceEpoch(ticks)).d);
}
int DateTime::Hour() const {
    return int(TicksIntoDay(ticks) / (TicksPerSecond * 3600));
}
int DateTime::Minute() const {
    return int(TicksIntoDay(ticks) / (TicksPerSecond * 60) % 60);
}
int DateTime::Second() const {
    return int(TicksIntoDay(ticks) / TicksPerSecond % 60);
}
DateTime DateTime::Date() const {
    return DateTime{InCalendar(ticks) - TicksIntoDay(ticks)};
}

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second) {
    const int64_t days = DaysFromCivil(year, unsigned(month), unsigned(day));
    return DateTime{UnixEpochTicks + days * TicksPerDay +
                    (int64_t(hour) * 3600 + int64_t(minute) * 60 + second) * TicksPerSecond};
}

std::string DateTime::ToIso8601() const {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02dZ", Year(), Month(), Day(), Hour(), Minute(),
                  Second());
    return buf;
}

namespace {
bool IsLeapYear(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int y, int m) {
    static constexpr int Days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeapYear(y) ? 29 : Days[m - 1];
}

// A day that is not in the calendar (February 30th) would otherwise roll over into the next month.
// The calendar is the ticks' one: years 1 to 9999 (a year past it would overflow the ticks).
bool IsCalendarDay(int y, int m, int d) {
    return y >= 1 && y <= 9999 && m >= 1 && m <= 12 && d >= 1 && d <= DaysInMonth(y, m);
}

// `count` decimal digits at `at`, and nothing else.
bool Digits(const std::string& text, size_t at, size_t count, int& out) {
    out = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return false;
        out = out * 10 + (text[i] - '0');
    }
    return true;
}
} // namespace

std::optional<DateTime> DateTime::ParseIso8601(const std::string& text) {
    // Exactly "YYYY-MM-DD", "YYYY-MM-DDTHH:MM:SS" or the same with a Z: what ToIso8601 writes and
    // a person types. The clock counts whole seconds, so a leap second (:60) has no place in it.
    const size_t n = text.size();
    if (n != 10 && n != 19 && !(n == 20 && text[19] == 'Z')) return std::nullopt;
    int y, mo, d, h = 0, mi = 0, s = 0;
    if (!Digits(text, 0, 4, y) || text[4] != '-' || !Digits(text, 5, 2, mo) || text[7] != '-' ||
        !Digits(text, 8, 2, d))
        return std::nullopt;
    if (n > 10 && (text[10] != 'T' || !Digits(text, 11, 2, h) || text[13] != ':' ||
                   !Digits(text, 14, 2, mi) || text[16] != ':' || !Digits(text, 17, 2, s)))
        return std::nullopt;
    if (!IsCalendarDay(y, mo, d) || h > 23 || mi > 59 || s > 59) return std::nullopt;
    return FromCivil(y, mo, d, h, mi, s);
}

std::optional<DateTime> DateTime::ParseHttpDate(const std::string& text) {
    // Exactly the date format of HTTP, "Wed, 23 Dec 2026 08:30:00 GMT": fixed fields of fixed
    // widths. Read loosely, a day of 4294967319 wrapped around to the 23rd and "GMTX" or words after
    // the zone were taken; a server that sends such a header is not one to set the clock by.
    static constexpr std::string_view Weekdays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static constexpr std::string_view Months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::string_view t(text);
    if (t.size() != 29 || t.substr(3, 2) != ", " || t[7] != ' ' || t[11] != ' ' || t[16] != ' ' ||
        t[19] != ':' || t[22] != ':' || t.substr(25) != " GMT")
        return std::nullopt;
    if (std::find(std::begin(Weekdays), std::end(Weekdays), t.substr(0, 3)) == std::end(Weekdays))
        return std::nullopt;
    const auto month = std::find(std::begin(Months), std::end(Months), t.substr(8, 3));
    if (month == std::end(Months)) return std::nullopt;
    const int m = int(month - std::begin(Months)) + 1;
    int d, y, h, mi, s;
    if (!Digits(text, 5, 2, d) || !Digits(text, 12, 4, y) || !Digits(text, 17, 2, h) ||
        !Digits(text, 20, 2, mi) || !Digits(text, 23, 2, s))
        return std::nullopt;
    if (!IsCalendarDay(y, m, d) || h > 23 || mi > 59 || s > 60) return std::nullopt;
    // A leap second on the calendar's last day would step past it.
    const DateTime when = FromCivil(y, m, d, h, mi, s);
    if (when.ticks > MaxTicks) return std::nullopt;
    return when;
}
} // namespace mf
