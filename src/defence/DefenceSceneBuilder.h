#pragma once
// Builds the street with the house and the place a unit is dropped to go into it, and the
// defence's managers (combat field, zombie spawner, waves). Writes the house, the zombies and the
// wave to the state snapshot.
#include "state/SceneRoots.h"
#include "state/StartValues.h"

#include <nlohmann/json_fwd.hpp>

namespace mf {
class Scene;

class DefenceSceneBuilder {
  public:
    static void Build(Scene& s, const SceneRoots& roots, const StartValues& start);
    static void Snapshot(const Scene& s, nlohmann::json& j);
};
} // namespace mf
