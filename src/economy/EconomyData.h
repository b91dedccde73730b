#pragma once
// The economy's editor-set values: the experience thresholds and level gifts, the two upgrade
// ladders and the boost bar (data/economy.json), the time controller's settings (data/game.json)
// and the network clock's addresses and time-outs (data/services.json).
#include "economy/BonusExperience.h"

#include <cstdint>
#include <string>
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

// Where the network clock asks for the time and how long it waits. The probe page must carry the
// marker within its first 80 characters.
struct NetworkClockSettings {
    std::string timeServer;
    std::string probePage;
    std::string probeMarker;
    // Per request, connect included; the connect alone gives up sooner.
    double timeoutSeconds = 4.0;
    double connectTimeoutSeconds = 3.0;
};

struct TimeControllerSettings {
    uint64_t MaxOfflineEarningPerSecond = 7200;
    int32_t WaitSecondsToUnlockVideo = 10;
    // How often, in seconds of play, the moment the game is still running is written down.
    float StillRunningBeatSeconds = 10.0f;
};

struct EconomyData {
    ExperienceData experience;
    UpgradesData upgrades;
    BoostData boost;
    NetworkClockSettings network;
    TimeControllerSettings timeController;
};
} // namespace mf
