#pragma once
// The "editor" of the main menu scene, the first in the build list: the game opens on it, and
// its Play fades over to the game scene.
#include "platform/core/SceneBuild.h"
#include "platform/storage/Paths.h"

#include "scene/GameData.h"

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace mf {
class Scene;

class MenuSceneBuilder {
  public:
    static constexpr int BuildIndex = 1;

    // Reads data/ at build time, as the game scene does (the fade is the editor's).
    static SceneBuild Make(const std::string& dataDir = DataDir());
    static bool Build(Scene& scene, const GameData& data, std::string* error);
    static nlohmann::json Snapshot(const Scene& scene);
};
} // namespace mf
