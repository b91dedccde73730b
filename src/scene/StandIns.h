#pragma once
// Calls into features that are not in the game yet (earnings buffer, unit spawner, waves,
// zombie spawner, offline earnings, network clock, experience, boost, tutorial steps, audio).
// Each entry does the least that keeps the callers honest: it records that it was asked, and
// holds the few values the shell shows. Each feature replaces its entries when it lands.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace mf {
class StandIns {
  public:
    // Earnings buffer: the board's earning per second (base 5), the buffer and the boost.
    static inline uint64_t EarningPerSecond = 5;
    static inline uint64_t BufferMonay = 100;
    static inline float boostCoefficient = 1.0f;
    static inline bool startEarning = false;
    static void StartEarningFirstTime();
    static void StopEarning();
    static void DecreaseEarningPerSecond(uint64_t amount);

    // Unit spawner: the buy button and the free boxes.
    static inline bool buyButtonSet = false;
    static inline bool freeBoxesRunning = false;
    static inline int buyPresses = 0;
    static void SetButton();
    static void StartSpawning();
    static void CreateButtonPressed();
    static void SpawnFreeItem(int level);

    // The house and experience, as the snapshot shows them.
    static inline int32_t houseNumber = 1;
    static inline float userExperience = 1.0f;

    // Waves.
    static inline bool firstWaveTimerStarted = false;
    static void FirstWave();

    // Zombie spawner and the street.
    static inline bool spawnerActive = true;
    static inline int zombieSaves = 0;
    static void SaveZombies();
    static void StopZombiesAndSpawner();
    static void ResumeZombiesAndSpawner();

    // Offline earnings and the network clock: "LastTime" from the device clock for now.
    static inline int offlineChecks = 0;
    static void StartOfflineEarningsCheck();
    static void SaveLastTime(const std::string& utcNowIso);


    // Tutorial steps and lessons.
    static inline bool openingTutorialStarted = false;
    static void StartOpeningTutorial();
    static void ShopTutorial();
    static void SetTutorialOverlay(bool on);

    // The developer's bomb (a copy of the bomb template falling from the sky).
    static inline int bombsDropped = 0;
    static void DropBomb();

    // Shooters, audio.
    static void RestartShooting();
    static void PlaySound(const std::string& name);

    // A new scene starts from a clean slate (tests run many scenes in one process).
    static void Reset();
};
} // namespace mf
