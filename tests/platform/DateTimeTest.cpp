/*
 * Exercises a moment held as a tick count: built from civil fields, read back field by field, and
 * turned into text and parsed again. The ISO 8601 and HTTP date parsers are both held to strict
 * forms, so input that does not fit must give a false result, not a nearby date. The last test
 * feeds in tick counts outside years 1 to 9999 and expects text and dates to stop at the nearest
 * end, while differences in seconds stay finite.
 */
#include "platform/DateTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

using mf::DateTime;

TEST(DateTime, CivilRoundTripAcrossTheRange) {
    struct Case {
        int y, mo, d, h, mi, s;
    };
    // The cases take in the calendar's first moment, the Unix epoch and the last second of a leap
    // day, where a slip in the month or year arithmetic would show.
    for (Case c : {Case{1, 1, 1, 0, 0, 0}, Case{1970, 1, 1, 0, 0, 0}, Case{2000, 2, 29, 23, 59, 59},
                   Case{2026, 12, 23, 8, 30, 5}}) {
        const DateTime t = DateTime::FromCivil(c.y, c.mo, c.d, c.h, c.mi, c.s);
        EXPECT_EQ(t.Year(), c.y);
        EXPECT_EQ(t.Month(), c.mo);
        EXPECT_EQ(t.Day(), c.d);
        EXPECT_EQ(t.Hour(), c.h);
        EXPECT_EQ(t.Minute(), c.mi);
        EXPECT_EQ(t.Second(), c.s);
        EXPECT_EQ(DateTime::ParseIso8601(t.ToIso8601()), t);
    }
    // These fix the origin of the scale: tick 0 is midnight on 1 January of year 1, and the Unix
    // epoch is a positive offset from there.
    EXPECT_EQ(DateTime::FromCivil(1, 1, 1).ticks, 0);
    EXPECT_EQ(DateTime::FromCivil(1970, 1, 1).ticks, DateTime::UnixEpochTicks);
}

TEST(DateTime, ParsingRejectsGarbage) {
    // Days that are not in the calendar must not roll into the next month, nor times into the next day.
    for (const char* bad : {"yesterday",
                            "2026-13-01T00:00:00Z",
                            "2026-12-23T08:30:00+02",
                            "2026-02-30",
                            "2025-02-29",
                            "2100-02-29T00:00:00Z",
                            "2026-04-31T00:00:00Z",
                            "2026-00-10",
                            "2026-12-00",
                            "0000-01-01",
                            "2026-12-23T24:00:00Z",
                            "2026-12-23T23:60:00Z",
                            "2026-12-23T23:59:60Z",
                            "2026-1-05",
                            "2026-12-23T8:00:00Z",
                            "2026-12-23T08:00:00 ",
                            "2026-12-23T08:00:00ZZ",
                            "2026-12-23 08:00:00",
                            "+026-12-23",
                            "2026-12-23T08:00"})
        EXPECT_FALSE(DateTime::ParseIso8601(bad)) << bad;
    struct Good {
        const char* text;
        DateTime is;
    };
    // A date alone means midnight, and the closing Z may be left out. 2000 is a leap year because
    // it divides by 400, while 2100, refused above, does not.
    for (const Good g : {Good{"2024-02-29T00:00:00Z", DateTime::FromCivil(2024, 2, 29)},
                         Good{"2000-02-29", DateTime::FromCivil(2000, 2, 29)},
                         Good{"2026-12-31T23:59:59", DateTime::FromCivil(2026, 12, 31, 23, 59, 59)}})
        EXPECT_EQ(DateTime::ParseIso8601(g.text), g.is) << g.text;
    EXPECT_FALSE(DateTime::ParseHttpDate("Wed, 23 Dec 2026 08:30:00 CET"));
    // 2 March 2026, the day 30 February would roll into, is a Monday, so the weekday name alone
    // could not expose this date.
    EXPECT_FALSE(DateTime::ParseHttpDate("Mon, 30 Feb 2026 08:30:00 GMT"));
    // Only the header's fixed form: years past the calendar's 9999 are refused, not overflowed into
    // a date of the distant past, and a day past int is not wrapped around into the 23rd.
    for (const char* bad :
         {"Sat, 9 Feb 99774 12:00:30 GMT", "Sat, 01 Jan 10000 00:00:00 GMT", "Fri, 31 Dec 9999 23:59:60 GMT",
          "Mon, 1 Jan 2147483647 00:00:00 GMT", "Wed, 4294967319 Dec 2026 08:30:00 GMT",
          "Wed, 23 Dec 2026 08:30:00 GMTX", "Wed, 23 Dec 2026 08:30:00 GMT and more",
          "Wed,23 Dec 2026 08:30:00 GMT", "Wed, 23 Dec 2026 8:30:00 GMT", "Wed, +3 Dec 2026 08:30:00 GMT",
          "Wednesday, 23 Dec 2026 08:30:00 GMT", "Xyz, 23 Dec 2026 08:30:00 GMT",
          "Wed, 23 dec 2026 08:30:00 GMT", "Wed, 23 Dec 2026 08:30:61 GMT", "Sunday, 06-Nov-94 08:49:37 GMT",
          "Sun Nov  6 08:49:37 1994"})
        EXPECT_FALSE(DateTime::ParseHttpDate(bad)) << bad;
    // A leap second is accepted here and reads as the next midnight. The same 23:59:60 at the end
    // of 9999 is refused above, since the moment after it lies outside the calendar.
    EXPECT_EQ(DateTime::ParseHttpDate("Sat, 31 Dec 2016 23:59:60 GMT"), DateTime::FromCivil(2017, 1, 1));
    EXPECT_EQ(DateTime::ParseHttpDate("Fri, 31 Dec 9999 23:59:59 GMT"),
              DateTime::FromCivil(9999, 12, 31, 23, 59, 59));
    EXPECT_EQ(DateTime::MaxValue().ToIso8601(), "9999-12-31T23:59:59Z");
    auto http = DateTime::ParseHttpDate("Wed, 23 Dec 2026 08:30:00 GMT");
    ASSERT_TRUE(http);
    EXPECT_EQ(*http, DateTime::FromCivil(2026, 12, 23, 8, 30, 0));
}

TEST(DateTime, TicksOutsideTheCalendarReadAsItsNearestEnd) {
    // Only a damaged save holds such a moment; showing it or counting from it must not overflow.
    struct Case {
        int64_t ticks;
        const char* text;
    };
    // The integer extremes are paired with the first tick beyond each end, -1 and MaxTicks + 1, so
    // both the boundary and the overflow-prone values are covered.
    for (const Case c :
         {Case{std::numeric_limits<int64_t>::min(), "0001-01-01T00:00:00Z"}, Case{-1, "0001-01-01T00:00:00Z"},
          Case{DateTime::MaxTicks + 1, "9999-12-31T23:59:59Z"},
          Case{std::numeric_limits<int64_t>::max(), "9999-12-31T23:59:59Z"}}) {
        const DateTime t{c.ticks};
        EXPECT_EQ(t.ToIso8601(), c.text) << c.ticks;
        EXPECT_EQ(DateTime::ParseIso8601(t.ToIso8601())->Date(), t.Date()) << c.ticks;
        const double since = t.SecondsSince(DateTime::FromCivil(2026, 12, 25));
        EXPECT_TRUE(std::isfinite(since)) << c.ticks;
        // Ticks below zero lie before 2026 and the two values past the maximum lie after it, so
        // the sign of the difference must match the sign of the ticks.
        EXPECT_EQ(since < 0, c.ticks < 0) << c.ticks;
    }
    // The widest possible gap is 2^64 - 1 ticks, which does not fit in int64_t, so the expected
    // value is built from the unsigned maximum.
    EXPECT_EQ(DateTime{std::numeric_limits<int64_t>::max()}.SecondsSince(
                  DateTime{std::numeric_limits<int64_t>::min()}),
              double(std::numeric_limits<uint64_t>::max()) / double(DateTime::TicksPerSecond));
}
