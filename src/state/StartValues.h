#pragma once
// The shell's editor-set values: the scene controller's switches, and what a new player starts
// with for the entries whose absence the save store leaves to us.
#include <cstdint>

namespace mf {
// The scene controller's switches.
struct SceneControllerSwitches {
    bool savingEnabled = true;
    bool showUnlockedItem = true;
    bool showLevelUpPanel = true;
    bool showOfflineEarning = true;
    // Whether the offline-earnings panel's template shows its triple button (a free x3).
    bool offlineEarningsTripleButton = false;
};

// How often the running game is saved without leaving it: a kill loses at most this much play.
struct SaveBeatTimings {
    float interval = 30.0f; // seconds of game time between two beats
};

// What a new player starts with, for the entries whose absence the save store leaves to us.
struct StartValues {
    int32_t diamond = 10;
    float userExperience = 1.0f;
    int32_t fortuneWheelVideosWatched = 0;
    int32_t houseNumber = 1;
    bool tutorialIsFinished = false;
    bool startWaveTutorial = true;
    uint64_t bufferMoney = 100;
    bool adsAreAvailable = false;
};
} // namespace mf
