#pragma once
// The unit level. The names are what the save store holds for the units on the board, so they
// stay exactly as the first release wrote them (twentyNineth and thirty included).
#include <cstdint>
#include <optional>
#include <string_view>

namespace mf {
enum class UnitType : int32_t {
    None = 0,
    First = 1,
    Second,
    Third,
    Fourth,
    Fifth,
    Sixth,
    Seventh,
    Eighth,
    Ninth,
    Tenth,
    Eleventh,
    Twelfth,
    Thirteenth,
    Fourteenth,
    Fifteenth,
    Sixteenth,
    Seventeenth,
    Eighteenth,
    Nineteenth,
    Twentieth = 20,
    TwentyFirst = 21,
    TwentySecond,
    TwentyThird,
    TwentyFourth,
    TwentyFifth,
    TwentySixth,
    TwentySeventh,
    TwentyEighth,
    TwentyNinth = 29,
    Thirtieth = 30,
    ThirtyFirst,
    ThirtySecond,
    ThirtyThird,
    ThirtyFourth,
    ThirtyFifth = 35,
};

inline constexpr int32_t UnitTypeCount = 35; // levels First..ThirtyFifth, None not counted

// The stored name of a level; an empty view for a value outside None..thirtyFifth.
std::string_view UnitTypeName(UnitType type);
// The level with exactly this name (case-sensitive, no spaces, no numbers); nothing otherwise.
std::optional<UnitType> ParseUnitType(std::string_view name);
} // namespace mf
