#pragma once
// The zombie spawner: between waves it buys zombies out of the earnings buffer and sends them
// along the street. It keeps the list of every live zombie, the difficulty coefficient that
// scales the payouts and the board's box timer, the looting multiplier, the street music, and the
// saving and restoring of the zombies in the street.
#include "defence/FightStats.h"
#include "defence/ZombieData.h"
#include "defence/ZombieStats.h"
#include "platform/Vector3.h"
#include "platform/core/Component.h"
#include "platform/core/Curve.h"
#include "platform/core/Published.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"

#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace mf {
// A template of the "Zombies" folder with the values its copies start with, so the spawner can
// price a zombie without making one.
struct ZombieTemplate {
    Template blueprint;
    ZombieStats values;
    const std::string& name() const { return blueprint.name; }
};

class ZombieSpawner : public Component {
  public:
    static inline Published<ZombieSpawner> Instance{"ZombieSpawner"};
    static constexpr float StartingStreetPace = 1.6f;

    // Payout multiplier of the looting upgrade; 0 while none is owned.
    int32_t lootingCoefficient = 0;
    // The looting ladder's multipliers, first level first (the game data's): a stored
    // coefficient reads back as one of them (state/UpgradeSteps.h).
    std::vector<int32_t> lootingSteps;
    Curve spawnInterval;
    Curve spawnIntervalByLiveZombies;
    Curve minOffset;
    // The templates, cheapest first (equal prices keep their folder order).
    std::vector<ZombieTemplate> allZombies;
    // The live zombies, street and wave.
    std::vector<Ref<GameObject>> liveZombies;
    // The fallen zombies whose ragdolls still tumble, oldest first, each with the street it fell
    // on (see Zombie::MaxTumblingCorpses).
    std::deque<std::pair<Ref<GameObject>, float>> tumblingCorpses;
    // The spawn point at the right end of the street.
    Ref<GameObject> objectForGettingPosition;
    Template healthBar; // not read
    // Parent of the street zombies (scaled 0.01: its local units are logical pixels).
    Ref<GameObject> parentForHealthBar;
    // The walk line under it, which the zombies' draw order counts from.
    Ref<GameObject> objectForSortingLayerZombies;
    bool spawnerIsActive = true;
    bool waveIsCalled = false;
    // No countdown runs: the next frame may begin one.
    bool wait = true;
    int32_t maxZombies = 40;
    float spawnIndex = 0.0f;
    float pace = StartingStreetPace;
    // Editor-set: what each template of the "Zombies" folder is worth, by template name.
    std::vector<ZombieTemplateData> templateValues;
    // Counted since the run began; a new scene's spawner starts from nothing.
    FightStats stats;

    // The difficulty coefficient for a reached level: 1.6 - ReachLevel / 14, at least 1.
    static float StreetPace(int reachLevel);
    // The coefficient as the spawner last set it, at least 1 (the box timer divides by it).
    float StreetPace() const;
    float ZombieValueCoefficient() const;
    int CountLiveZombies() const;

    // The per-frame step: music, coefficient, spawn index, and a countdown if none runs.
    void Spawn();
    Routine Timeleft(float timeResult, int32_t z);
    // Chooses the next zombie and pays for it; the cheapest comes free when nothing is affordable.
    const ZombieTemplate* FindCurrentZombie();
    // A street zombie; health 0 keeps the template's.
    GameObject* SpawnZombie(const ZombieTemplate& zombie, Vector3 position, float health);
    // A zombie from the save: position is its place under the zombie parent.
    GameObject* SpawnSavedZombies(const ZombieTemplate& zombie, Vector3 position, float health,
                                  float animationSpeed);
    Vector3 GetRandomPosition();
    Vector3 GetPositionForWaveZombie(Vector3 position);
    const ZombieTemplate* FindZombieByName(const std::string& name) const;

    void Load();
    void Save();
    void LoadZombies();
    // Writes the street zombies (gated, and only once the opening tutorial is done).
    void SaveZombies();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnApplicationQuit() override;

  private:
    GameObject* MakeZombie(const ZombieTemplate& zombie, Vector3 position, float health);
};
} // namespace mf
