/*
 * Maps unit levels to their stored names and back through one shared table, in which a level's
 * number is its index.
 */
#include "board/UnitType.h"

#include "state/SaveKeys.h"

namespace mf {
namespace {
// The stored names, one per level, None first.
constexpr const auto& Names = SaveKeys::UnitTypeNames;
// 35 levels plus None need 36 names; a table of another size stops the build.
static_assert(Names.size() == size_t(UnitTypeCount) + 1);
} // namespace

std::string_view UnitTypeName(UnitType type) {
    const auto i = static_cast<int32_t>(type);
    if (i < 0 || i > UnitTypeCount) return {};
    return Names[static_cast<size_t>(i)];
}

std::optional<UnitType> ParseUnitType(std::string_view name) {
    for (size_t i = 0; i < Names.size(); ++i) {
        if (Names[i] == name) return static_cast<UnitType>(i);
    }
    return std::nullopt;
}
} // namespace mf
