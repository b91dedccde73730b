#include "defence/WaveManager.h"

namespace mf {
void WaveManager::Awake() {
    Instance.Publish(this);
}

void WaveManager::FirstWave() {
    // The countdown itself comes with the waves; for now the timer is marked as started.
    TimerIsRunning = true;
}

void WaveManager::KiledZombie() {
    ++KilledZombieInWave;
}
} // namespace mf
