/*
 * Checks that a curve interpolates linearly between its keys and holds the end values outside
 * them.
 */
#include "platform/core/Curve.h"

#include <gtest/gtest.h>

#include <cmath>

using mf::Curve;

TEST(Curve, StraightBetweenKeysAndFlatBeyondThem) {
    const Curve c({{10, 4}, {0, 8}, {40, 2}}); // given out of order
    struct Case {
        float at, expected;
    };
    // At 5, halfway from 8 to 4, the result is 6; NaN must give the first key's value.
    for (const Case k : {Case{-5, 8}, Case{0, 8}, Case{5, 6}, Case{10, 4}, Case{25, 3}, Case{40, 2},
                         Case{1e9f, 2}, Case{std::nanf(""), 8}})
        EXPECT_FLOAT_EQ(c.Evaluate(k.at), k.expected) << k.at;
    EXPECT_FLOAT_EQ(Curve({{3, 7}}).Evaluate(100), 7);
    EXPECT_FLOAT_EQ(Curve().Evaluate(1), 0);
}
