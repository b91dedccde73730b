#include "platform/DateTime.h"

#include <gtest/gtest.h>

using mf::DateTime;

TEST(DateTime, CivilRoundTripAcrossTheRange) {
    struct Case {
        int y, mo, d, h, mi, s;
    };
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
    for (const Good g : {Good{"2024-02-29T00:00:00Z", DateTime::FromCivil(2024, 2, 29)},
                         Good{"2000-02-29", DateTime::FromCivil(2000, 2, 29)},
                         Good{"2026-12-31T23:59:59", DateTime::FromCivil(2026, 12, 31, 23, 59, 59)}})
        EXPECT_EQ(DateTime::ParseIso8601(g.text), g.is) << g.text;
    EXPECT_FALSE(DateTime::ParseHttpDate("Wed, 23 Dec 2026 08:30:00 CET"));
    EXPECT_FALSE(DateTime::ParseHttpDate("Mon, 30 Feb 2026 08:30:00 GMT"));
    auto http = DateTime::ParseHttpDate("Wed, 23 Dec 2026 08:30:00 GMT");
    ASSERT_TRUE(http);
    EXPECT_EQ(*http, DateTime::FromCivil(2026, 12, 23, 8, 30, 0));
}
