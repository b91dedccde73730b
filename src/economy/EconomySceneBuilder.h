#pragma once
// Builds the economy's managers (earnings buffer, offline earnings, experience) and the earning
// label, and writes the earning, the buffer, the boost and the experience to the state snapshot.
#include "state/SceneRoots.h"
#include "state/StartValues.h"

#include <nlohmann/json_fwd.hpp>

namespace mf {
class Scene;

class EconomySceneBuilder {
  public:
    static void Build(Scene& s, const SceneRoots& roots, const StartValues& start);
    static void Snapshot(const Scene& s, nlohmann::json& j);
};
} // namespace mf
