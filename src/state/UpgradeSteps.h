#pragma once
// How a bought upgrade's saved effect reads back against today's ladder. The save keeps only the
// effect in force (the unit discount, the looting coefficient), and a later version may retune a
// ladder's steps: an effect that is no step of today's ladder reads as the step below it, so a
// returning player keeps what was paid for and the level, the shop's next row and the effect
// agree again. One above the top step reads as the top step.
#include "state/SaveReader.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mf {
// The most any discount or looting ladder may give (the game data refuses more): a stored effect
// above it is one the game never wrote.
inline constexpr int32_t MaxDiscountPercent = 99;
inline constexpr int32_t MaxLootingCoefficient = 1000;

// The place on ladder (its percentages, rising; 1 for the first) of the highest step at or below
// effect; 0 when effect is below the first step or the ladder is empty.
size_t UpgradeStepAtOrBelow(const std::vector<int32_t>& ladder, double effect);

// What a stored effect above 0 reads as: the percentage of its step on ladder (logged when that is
// not the stored value itself), or nothing when it is below the first step (a damaged entry of
// reader under key). what: whose effect it is ("the unit discount"), for the log line.
std::optional<int32_t> ReadUpgradeStep(SaveReader& reader, const std::string& what, const std::string& key,
                                       const std::vector<int32_t>& ladder, double stored);
} // namespace mf
