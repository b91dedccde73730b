#pragma once
// The economy's editor-set values, read from data/economy.json: the experience thresholds and
// level gifts, the two upgrade ladders, and the boost bar.
#include "economy/BonusExperience.h"

#include <cstdint>
#include <vector>

namespace mf {
struct ExperienceData {
    float IncreaseExperienceValue = 1.0f;
    // Element L-1: the points needed to leave level L.
    std::vector<float> experienceForTheCurrentLevel;
    // Element L-2: the gifts for reaching level L.
    std::vector<BonusExperience> bonusExperience;
};

struct UpgradeStep {
    uint64_t price = 0;
    int32_t precentage = 0;
};

struct UpgradesData {
    std::vector<UpgradeStep> discount; // percentage off every coin price of a unit
    std::vector<UpgradeStep> looting;  // multiplier of a killed zombie's coins
};

struct BoostData {
    int32_t fields = 10;         // blocks the bar holds
    float dazEruvSeconds = 2.0f; // the character's animation
};

struct EconomyData {
    ExperienceData experience;
    UpgradesData upgrades;
    BoostData boost;
};
} // namespace mf
