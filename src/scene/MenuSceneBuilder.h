#pragma once
// The "editor" of the main menu scene, the first in the build list: the game opens on it, and
// its Play fades over to the game scene.
#include "platform/core/SceneBuild.h"

#include <nlohmann/json_fwd.hpp>

namespace mf {
class Scene;

class MenuSceneBuilder {
  public:
    static constexpr int BuildIndex = 1;

    static SceneBuild Make();
    static bool Build(Scene& scene, std::string* error);
    static nlohmann::json Snapshot(const Scene& scene);
};
} // namespace mf
