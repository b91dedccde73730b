#pragma once
// The economy's editor-set values: the experience thresholds and level gifts, the two upgrade
// ladders and the boost bar (data/economy.json), the time controller's settings (data/game.json),
// the network clock's addresses and time-outs (data/services.json) and the wheel of fortune's
// slots and rotation curves (data/wheel.json).
#include "economy/LevelUpGifts.h"
#include "platform/core/Curve.h"
#include "state/SessionState.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace mf {
struct ExperienceData {
    float increaseExperienceValue = 1.0f;
    // Element L-1: the points needed to leave level L.
    std::vector<float> experienceForTheCurrentLevel;
    // Element L-2: the gifts for reaching level L.
    std::vector<LevelUpGifts> bonusExperience;
};

struct UpgradeStep {
    uint64_t price = 0;
    int32_t percentage = 0;
};

struct UpgradesData {
    std::vector<UpgradeStep> discount; // percentage off every coin price of a unit
    std::vector<UpgradeStep> looting;  // multiplier of a killed zombie's coins
};

struct BoostData {
    int32_t fields = 10;      // blocks the bar holds
    float jumpSeconds = 2.0f; // the character's animation
};

struct TimeControllerSettings {
    uint64_t maxOfflineEarningPerSecond = 7200;
    int32_t waitSecondsToUnlockVideo = 10;
    // How often, in seconds of play, the moment the game is still running is written down.
    float stillRunningBeatSeconds = 10.0f;
};

// The rewards of the wheel of fortune, as the wheel component numbers them.
enum class WheelReward : int32_t {
    None = 0,
    DiamondsLow = 1,
    DiamondsMid = 2,
    DiamondsHigh = 3,
    MoneyLow = 4,
    MoneyMid = 5,
    MoneyHigh = 6,
    Box4X = 7,
    TimeWarp = 8,
};

struct WheelData {
    static constexpr int Slots = 8;
    // Slot k, centred k x 45 degrees clockwise from the pointer at the top while the wheel stands
    // at 0, holds slots[k]; every reward but None holds exactly one slot.
    std::array<WheelReward, Slots> slots{};
    // Indexed by the reward's value: its rotation curves (none for None).
    std::array<std::vector<Curve>, Slots + 1> curves;
};

struct EconomyData {
    ExperienceData experience;
    UpgradesData upgrades;
    BoostData boost;
    NetworkClockSettings network;
    TimeControllerSettings timeController;
    WheelData wheel;
};
} // namespace mf
