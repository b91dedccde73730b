#include "state/NumberFormat.h"

#include <gtest/gtest.h>

#include <limits>

TEST(NumberFormat, EachBandAtItsEdgesAndRounding) {
    struct Case {
        double num;
        const char* text;
    };
    const Case cases[] = {
        // plain digits: truncated toward zero
        {0, "0"},
        {0.5, "0"},
        {-0.5, "0"},
        {999, "999"},
        {998.99, "998"},
        {-5000, "-5000"},
        {-1e12, "-2147483648"},
        {std::numeric_limits<double>::quiet_NaN(), "0"},
        // K: strictly above 999, two decimals at most
        {999.0001, "1K"},
        {999.5, "1K"},
        {999.9, "1K"},
        {1000, "1K"},
        {1004.9, "1K"},
        {1005, "1.01K"},
        {1006, "1.01K"},
        {1500, "1.5K"},
        {12344, "12.34K"},
        {12345, "12.35K"},
        {20000, "20K"},
        {999999, "1000K"},
        // M: three decimals from here on
        {999999.5, "1M"},
        {1000000, "1M"},
        {1000500, "1.001M"},
        {1234500, "1.235M"},
        {2350000, "2.35M"},
        {999999999, "1000M"},
        // B, T
        {1e9, "1B"},
        {1.0015e9, "1.002B"},
        {999999999999, "1000B"},
        {1e12, "1T"},
        {1.2344e12, "1.234T"},
        {999999999999999, "1000T"},
        // aa: up to and including 10^18
        {1e15, "1aa"},
        {7.31e15, "7.31aa"},
        {1e18, "1000aa"},
        // ab: above 10^18, the integer part grows without separators
        {1.0000001e18, "1ab"},
        {2.5e18, "2.5ab"},
        {1.2345e18, "1.235ab"},
        {3e24, "3000000ab"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mf::ToKMB(c.num), c.text) << c.num;
}
