#pragma once
// Builds the tutorial's manager with its start flags, and writes the tutorial's state to the
// state snapshot.
#include "state/SceneRoots.h"
#include "state/StartValues.h"

#include <nlohmann/json_fwd.hpp>

namespace mf {
class Scene;

class TutorialSceneBuilder {
  public:
    static void Build(Scene& s, const SceneRoots& roots, const StartValues& start);
    static void Snapshot(const Scene& s, nlohmann::json& j);
};
} // namespace mf
