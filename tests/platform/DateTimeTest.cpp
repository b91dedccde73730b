#include "platform/DateTime.h"

#include <gtest/gtest.h>

using mf::DateTime;

TEST(DateTime, CivilRoundTripAcrossTheRange) {
    struct Case { int y, mo, d, h, mi, s; };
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
    EXPECT_FALSE(DateTime::ParseIso8601("yesterday"));
    EXPECT_FALSE(DateTime::ParseIso8601("2026-13-01T00:00:00Z"));
    EXPECT_FALSE(DateTime::ParseIso8601("2026-12-23T08:30:00+02"));
    EXPECT_FALSE(DateTime::ParseHttpDate("Wed, 23 Dec 2026 08:30:00 CET"));
    auto http = DateTime::ParseHttpDate("Wed, 23 Dec 2026 08:30:00 GMT");
    ASSERT_TRUE(http);
    EXPECT_EQ(*http, DateTime::FromCivil(2026, 12, 23, 8, 30, 0));
}
