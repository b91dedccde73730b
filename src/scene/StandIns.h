#pragma once
// Calls into features that are not in the game yet (the house, waves,
// zombie spawner, offline earnings, network clock, experience, boost, tutorial steps, audio).
// Each entry does the least that keeps the callers honest: it records that it was asked, and
// holds the few values the shell shows. Each feature replaces its entries when it lands.
#include "platform/core/Math.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace mf {
class UnitScript;

class StandIns {
  public:
    // The house and experience, as the snapshot shows them.
    static inline int32_t houseNumber = 1;
    static inline float userExperience = 1.0f;
    // Experience for a merge: the new level's number of steps.
    static inline int experienceGiven = 0;
    static void IncreaseExperience(int steps);

    // The house's windows: none takes a unit yet, so a unit dropped on the house comes back.
    static bool FindSlotForUnit(UnitScript* unit);
    static void CallMyParrentBack(UnitScript* unit, float time);

    // The zombie spawner's factor on the free-box pause: 1.6 - ReachLevel / 14, at least 1.
    static float QuarnKoeficijent();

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
    // The opening tutorial's step after its merge, at the new unit's place.
    static inline int mergeStepsStarted = 0;
    static void TwelfthPart(Vec2 worldPosition);

    // The developer's bomb (a copy of the bomb template falling from the sky).
    static inline int bombsDropped = 0;
    static void DropBomb();

    // Shooters, audio.
    static void RestartShooting();
    static void PlaySound(const std::string& name);
    // Menus and sound settings: the scene's music at start.
    static void StartSceneMusic();

    // A new scene starts from a clean slate (tests run many scenes in one process).
    static void Reset();
};
} // namespace mf
