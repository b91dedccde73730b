/*
 * Holds unit types and their stored names to an exact two-way mapping, in which near misses and
 * values just outside the range give an empty result.
 */
#include "board/UnitType.h"

#include <gtest/gtest.h>

using mf::ParseUnitType;
using mf::UnitType;
using mf::UnitTypeName;

TEST(UnitType, EveryLevelRoundTripsThroughItsStoredName) {
    // The bound is inclusive because 0 is None, which makes UnitTypeCount the value of the last
    // level.
    for (int32_t i = 0; i <= mf::UnitTypeCount; ++i) {
        const auto type = static_cast<UnitType>(i);
        const std::string_view name = UnitTypeName(type);
        ASSERT_FALSE(name.empty()) << i;
        EXPECT_EQ(ParseUnitType(name), type) << name;
    }
}

TEST(UnitType, StoredNamesKeepTheirOldSpelling) {
    struct Case {
        const char* name;
        int32_t value;
    };
    // The capital is gone by 21, and 29 is twentyNineth; correcting either would leave names
    // already stored unreadable.
    for (const Case& c : {Case{"None", 0}, Case{"First", 1}, Case{"Twentieth", 20}, Case{"twentyFirst", 21},
                          Case{"twentyNineth", 29}, Case{"thirty", 30}, Case{"thirtyFifth", 35}}) {
        EXPECT_EQ(UnitTypeName(static_cast<UnitType>(c.value)), c.name);
        EXPECT_EQ(ParseUnitType(c.name), static_cast<UnitType>(c.value));
    }
}

TEST(UnitType, AnythingButAnExactNameIsRejected) {
    // Parsing neither trims, folds case nor takes numbers, and the tidier twentyNinth fails too.
    for (const char* text : {"", "first", "FIRST", " First", "First ", "twentyNinth", "Thirtieth",
                             "TwentyFirst", "1", "36", "thirtySixth"}) {
        EXPECT_FALSE(ParseUnitType(text)) << '"' << text << '"';
    }
    EXPECT_TRUE(UnitTypeName(static_cast<UnitType>(36)).empty());
    EXPECT_TRUE(UnitTypeName(static_cast<UnitType>(-1)).empty());
}
