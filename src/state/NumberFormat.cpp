#include "state/NumberFormat.h"

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

namespace mf {
namespace {
struct Band {
    double above;
    int divideByPowerOfTen;
    int maxDecimals;
    const char* suffix;
};

constexpr std::array<Band, 6> Bands = {{
    {1e18, 18, 3, "ab"},
    {999'999'999'999'999.0, 15, 3, "aa"},
    {999'999'999'999.0, 12, 3, "T"},
    {999'999'999.0, 9, 3, "B"},
    {999'999.0, 6, 3, "M"},
    {999.0, 3, 2, "K"},
}};

// The scaling and rounding work on the value's first 15 significant decimal digits rather than
// on a binary quotient: 1005 / 1000 is 1.00499... as a double, but a player reading "1005"
// expects 1.01K.
std::string ScaledDecimal(double value, int divideByPowerOfTen, int maxDecimals) {
    // "d.dddddddddddddde+XX": 15 significant digits.
    const std::string sci = fmt::format("{:.14e}", value);
    const size_t ePos = sci.find('e');
    std::string digits;
    for (size_t i = 0; i < ePos; ++i) {
        if (sci[i] != '.') digits += sci[i];
    }
    const int exponent = std::stoi(sci.substr(ePos + 1));

    // Digits before the point once scaled; pad so there is at least one.
    int pointPos = exponent + 1 - divideByPowerOfTen;
    if (pointPos <= 0) {
        digits.insert(0, static_cast<size_t>(1 - pointPos), '0');
        pointPos = 1;
    }
    if (static_cast<int>(digits.size()) < pointPos)
        digits.append(static_cast<size_t>(pointPos) - digits.size(), '0');

    // Round half away from zero at the last kept decimal (the value is positive here).
    const size_t keep = static_cast<size_t>(pointPos) + static_cast<size_t>(maxDecimals);
    if (digits.size() > keep) {
        const bool up = digits[keep] >= '5';
        digits.resize(keep);
        if (up) {
            size_t i = keep;
            while (i > 0) {
                --i;
                if (digits[i] == '9') {
                    digits[i] = '0';
                } else {
                    ++digits[i];
                    break;
                }
                if (i == 0) {
                    digits.insert(0, 1, '1');
                    ++pointPos;
                }
            }
        }
    }

    std::string integer = digits.substr(0, static_cast<size_t>(pointPos));
    std::string fraction = digits.substr(static_cast<size_t>(pointPos));
    const size_t firstNonZero = integer.find_first_not_of('0');
    integer = firstNonZero == std::string::npos ? "0" : integer.substr(firstNonZero);
    const size_t lastNonZero = fraction.find_last_not_of('0');
    fraction = lastNonZero == std::string::npos ? "" : fraction.substr(0, lastNonZero + 1);
    return fraction.empty() ? integer : integer + "." + fraction;
}

int32_t TruncateToInt32(double num) {
    // Saturating, and NaN reads as 0, so a broken amount never shows garbage digits.
    if (std::isnan(num)) return 0;
    if (num >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (num <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(num);
}
} // namespace

std::string ToKMB(double num) {
    if (std::isinf(num) && num > 0) return "Infinity";
    for (const Band& band : Bands) {
        if (num > band.above)
            return ScaledDecimal(num, band.divideByPowerOfTen, band.maxDecimals) + band.suffix;
    }
    return std::to_string(TruncateToInt32(num));
}
} // namespace mf
