#pragma once
// Builds the scene's audio glue (its music at start) and the effects: the camera with its shake,
// the coin bursts of the kills, the background particles and the vulture over the street.
#include "state/SceneRoots.h"

#include <nlohmann/json_fwd.hpp>

namespace mf {
class Scene;

class PresentationSceneBuilder {
  public:
    static void Build(Scene& s, const SceneRoots& roots);
    static void Snapshot(const Scene& s, nlohmann::json& j);
};
} // namespace mf
