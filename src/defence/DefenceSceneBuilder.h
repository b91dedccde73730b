#pragma once
// Builds the street with the house and the place a unit is dropped to go into it, and the
// defence's managers (combat field, zombie spawner, waves). Writes the house, the zombies and the
// wave to the state snapshot.
#include "board/BoardData.h"
#include "defence/DefenceData.h"
#include "state/SceneRoots.h"
#include "state/StartValues.h"

#include <nlohmann/json_fwd.hpp>

#include <vector>

namespace mf {
class Scene;

class DefenceSceneBuilder {
  public:
    static void Build(Scene& s, const SceneRoots& roots, const StartValues& start, const DefenceData& defence,
                      const std::vector<UnitData>& units);
    static void Snapshot(const Scene& s, nlohmann::json& j);
};
} // namespace mf
