#pragma once
// Builds the street with the house and the place a unit is dropped to go into it, the zombies'
// parent, spawn point, floor and templates, and the defence's managers (combat field, zombie
// spawner, the floating texts), the waves with their timer widget and templates, and the call for
// help with its panel and the rescue helicopter. Writes the house, the zombies, the fight
// counters, the wave and the call to the state snapshot.
#include "board/BoardData.h"
#include "defence/DefenceData.h"
#include "defence/WaveData.h"
#include "defence/ZombieData.h"
#include "state/SceneRoots.h"
#include "state/StartValues.h"

#include <nlohmann/json_fwd.hpp>

#include <vector>

namespace mf {
class Scene;

class DefenceSceneBuilder {
  public:
    // Physics layers of the street (projectiles fly on 8; spent ones and dying zombies lie on
    // 11, which the scene controller keeps from meeting 8, 10, 11, 12 and 14).
    static constexpr int ZombieLayer = 10;
    static constexpr int FloorLayer = 9;

    static void Build(Scene& s, const SceneRoots& roots, const StartValues& start, const DefenceData& defence,
                      const std::vector<UnitData>& units, const ZombieData& zombies, const WaveData& waves,
                      const HelicopterData& helicopter);
    static void Snapshot(const Scene& s, nlohmann::json& j);
};
} // namespace mf
