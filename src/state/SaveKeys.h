#pragma once
// Every key string of the save store, in one place, so no manager spells a key its own way.
// Three of them are not save keys but the ids of our local notifications. The order is the
// order the keys were introduced; keep it when adding new ones at the end.
#include <cstdint>
#include <string>
#include <string_view>

namespace mf {
class SaveKeys {
  public:
    static constexpr const char* Coin = "Coin";
    static constexpr const char* NumberOfAvailableTiles = "NumberOfAvailableTiles";
    static constexpr const char* LastTime = "LastTime";
    static constexpr const char* Diamonds = "Diamonds";
    static constexpr const char* TimeControlerNextDay = "TimeControlerNextDay";
    static constexpr const char* TimeControlerWatchedVideoCountSpinSistem =
        "TimeControlerWatchedVideoCountSpinSistem";
    static constexpr const char* userExperience = "userExperience";
    static constexpr const char* LevelOfExperience = "LevelOfExperience";
    static constexpr const char* UnitsFieldCombatHouseNumber = "UnitsFieldCombatHouseNumber";
    static constexpr const char* TutorialIsFinished = "TutorialIsFinished";
    static constexpr const char* StartWaveTutorial = "StartWaveTutorial";
    static constexpr const char* BufferPriceBufferMonay = "BufferPriceBufferMonay";
    static constexpr const char* CoeficientForEarningPerSecondMembership =
        "CoeficientForEarningPerSecondMembership";
    static constexpr const char* BoostSistemTotalTimeLeft = "BoostSistemTotalTimeLeft";
    static constexpr const char* UnitControllerReachLevel = "UnitControllerReachLevel";
    static constexpr const char* UnitPriceDiscountPrecentage = "UnitPriceDiscountPrecentage";
    static constexpr const char* SpawnerLootingCoeficient = "SpawnerLootingCoeficient";
    static constexpr const char* SpawnerCountNumberOfZombies = "SpawnerCountNumberOfZombies";
    // Per-index prefixes of the street zombies (see IndexedKey).
    static constexpr const char* SpawnerZombieName = "SpawnerZombieName";
    static constexpr const char* SpawnerZombiePosition = "SpawnerZombiePosition";
    static constexpr const char* SpawnerZombieHealth = "SpawnerZombieHealth";
    // The field name is longer than the key: the shipped saves use the short key.
    static constexpr const char* SpawnerZombieSpeedAnimation = "SpawnerZombieSpeed";
    // Per-index prefix of the catalog prices; index 0 is the level First.
    static constexpr const char* UnitManagerUnitPrice = "UnitPrice";
    static constexpr const char* UnitSpawnerUnitsCount = "UnitSpawnerUnitsCount";
    // Per-index prefixes of the units on the board.
    static constexpr const char* UnitSpawnerUnitType = "UnitSpawnerUnitType";
    static constexpr const char* UnitSpawnerTileNumber = "UnitSpawnerTileNumber";
    static constexpr const char* UnitSpawnerIamOnCombatTile = "UnitSpawnerIamOnCombatTile";
    static constexpr const char* UnitSpawnerCombatTileIndex = "UnitSpawnerCombatTileIndex";
    static constexpr const char* WaveManagerCurrentLevel = "WaveManagerCurrentLevel";
    static constexpr const char* WaveManagerCurrentTime = "WaveManagerCurrentTime";
    static constexpr const char* WaveManagerWaweWasActive = "WaveManagerWaweWasActive";
    // Notification ids, not save keys.
    static constexpr const char* SpinNotification = "SpinNotification";
    static constexpr const char* OfflineEarningNotification = "OfflineEarning";
    static constexpr const char* ComeBackAfterSevenDays = "ComeBackAfterSevenDays";
    static constexpr const char* adsAreAvailable = "adsAreAvailable";
    static constexpr const char* ExperiedTimeForADS = "ExperiedTimeForADS";
    // The offline earnings' own bookkeeping, so that no absence is paid twice: the network
    // clock's moment the game was last known to run, the main menu's time included (time text,
    // as LastTime), and the offer that has not been collected yet (float): on the panel, or
    // waiting for a tutorial step to let the panel open.
    static constexpr const char* LastTimeStillRunning = "LastTimeStillRunning";
    static constexpr const char* OfflineEarningOffer = "OfflineEarningOffer";
    // The store's transactions granted so far, oldest first (JSON text: [[transaction, product]]),
    // saved in the same moment as each grant so a transaction offered again is not granted twice.
    static constexpr const char* StoreGrantedTransactions = "StoreGrantedTransactions";
    // The wave lesson's first beat, 6 s before the first wave, has been told (bool): it is told
    // once, though a lost first wave runs its timer down again. StartWaveTutorial stays set until
    // the first win, for the lesson's beat after it.
    static constexpr const char* WaveLessonFirstBeatShown = "WaveLessonFirstBeatShown";
    // The wheel's reward drawn and not yet paid (the reward's name, "None" when nothing is owed),
    // saved in the same moment as the spin's diamonds or video spin, so a kill or a quit mid-spin
    // pays it at the next start instead of losing it.
    static constexpr const char* WheelRewardOwed = "WheelRewardOwed";

    // A key of a per-index family: the prefix followed directly by the index in decimal
    // ("UnitSpawnerTileNumber" and 12 give "UnitSpawnerTileNumber12").
    static std::string IndexedKey(std::string_view prefix, int32_t index);
};
} // namespace mf
