#pragma once
// The short form every label uses for coins and rates: 999, 1K, 1.01K, 2.35M, 1.234T, 1000aa,
// 2.5ab. Always a '.' for the decimal point, whatever the phone's language.
#include <string>

namespace mf {
// Bands, first match wins, each compared strictly greater than:
//   > 1e18 -> /1e18 "ab";  > 999'999'999'999'999 -> /1e15 "aa";  > 999'999'999'999 -> /1e12 "T";
//   > 999'999'999 -> /1e9 "B";  > 999'999 -> /1e6 "M"  (all up to 3 decimals);
//   > 999 -> /1e3 "K" (up to 2 decimals);
//   otherwise the value truncated toward zero to a 32-bit integer, in plain digits.
// Scaled values are rounded half away from zero on their decimal digits (1005 gives 1.01K),
// trailing zeros and a bare point are dropped, no thousands separators.
std::string ToKMB(double num);
} // namespace mf
