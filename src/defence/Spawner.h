#pragma once
// The zombie spawner: between waves it buys zombies out of the earnings buffer and sends them
// along the street. It keeps the list of every live zombie and the difficulty coefficient.
#include "defence/FightStats.h"
#include "platform/core/Component.h"
#include "platform/core/Published.h"
#include "platform/core/Ref.h"

#include <vector>

namespace mf {
class Spawner : public Component {
  public:
    static inline Published<Spawner> Instance{"Spawner"};
    static constexpr float quarnKoeficijentoriginal = 1.6f;

    // The live zombies, street and wave.
    std::vector<Ref<GameObject>> ZombiesAlredyExist;
    bool SpawnerIsActive = true;
    bool WaveIsCalled = false;
    // Counted since the run began; a new scene's spawner starts from nothing.
    FightStats stats;

    // The difficulty coefficient: 1.6 - ReachLevel / 14, at least 1.
    static float QuarnKoeficijent(int reachLevel);
    float QuarnKoeficijent() const;
    int CountLiveZombies() const;
    // Writes the street zombies (gated, and only once the opening tutorial is done).
    void SaveZombies();

    void Awake() override;
    void Start() override;
};
} // namespace mf
