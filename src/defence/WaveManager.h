#pragma once
// Waves: a timer counts down to the next wave, which walks in part by part while the board stops
// earning. The timer starts at the hand-over to normal play.
#include "platform/core/Component.h"
#include "platform/core/Published.h"

#include <cstdint>

namespace mf {
class WaveManager : public Component {
  public:
    static inline Published<WaveManager> Instance{"WaveManager"};

    int32_t _currentWaveLevel = 1;
    float _time = 60.0f;
    bool TimerIsRunning = false;
    // Wave zombies killed since the wave began.
    int32_t KilledZombieInWave = 0;

    // Starts the first timer.
    void FirstWave();
    // A dead wave zombie. For now it is only counted; the wave's end comes with the waves.
    void KiledZombie();

    void Awake() override;
};
} // namespace mf
