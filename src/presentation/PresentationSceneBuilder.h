#pragma once
// Builds the scene's audio glue (its music at start). The effects and menus add their objects
// here.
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
