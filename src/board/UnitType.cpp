/*
 * Turns unit levels into their stored names and back through one table, so both directions agree.
 */
#include "board/UnitType.h"

#include <array>

namespace mf {
namespace {
// Entry i names level i, so the order must follow the enum; None takes slot 0, hence the extra
// entry.
constexpr std::array<std::string_view, UnitTypeCount + 1> Names = {
    "None",         "First",       "Second",       "Third",         "Fourth",       "Fifth",
    "Sixth",        "Seventh",     "Eighth",       "Ninth",         "Tenth",        "Eleventh",
    "Twelfth",      "Thirteenth",  "Fourteenth",   "Fifteenth",     "Sixteenth",    "Seventeenth",
    "Eighteenth",   "Nineteenth",  "Twentieth",    "twentyFirst",   "twentySecond", "twentyThird",
    "twentyFourth", "twentyFifth", "twentySixth",  "twentySeventh", "twentyEighth", "twentyNineth",
    "thirty",       "thirtyFirst", "thirtySecond", "thirtyThird",   "thirtyFourth", "thirtyFifth",
};
} // namespace

std::string_view UnitTypeName(UnitType type) {
    const auto i = static_cast<int32_t>(type);
    // UnitTypeCount itself is a valid index: 35 gives thirtyFifth, 36 an empty view.
    if (i < 0 || i > UnitTypeCount) return {};
    return Names[static_cast<size_t>(i)];
}

std::optional<UnitType> ParseUnitType(std::string_view name) {
    // Starts at slot 0, so "None" parses successfully too.
    for (size_t i = 0; i < Names.size(); ++i) {
        if (Names[i] == name) return static_cast<UnitType>(i);
    }
    return std::nullopt;
}
} // namespace mf
