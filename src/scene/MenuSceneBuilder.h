#pragma once
// The "editor" of the main menu scene, the first in the build list: the game opens on it, and
// its Play fades over to the game scene.
#include "platform/core/SceneBuild.h"
#include "platform/storage/Paths.h"

#include "scene/GameData.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <string>

namespace mf {
class Scene;

class MenuSceneBuilder {
  public:
    static constexpr int BuildIndex = 1;

    // What the command line changes in data/ before the scene is built (the network clock's
    // addresses), as for the game scene.
    using Adjust = std::function<void(GameData&)>;

    // Reads data/ at build time, as the game scene does (the fade is the editor's).
    static SceneBuild Make(const std::string& dataDir = DataDir(), const Adjust& adjust = {});
    static bool Build(Scene& scene, const GameData& data, std::string* error);
    static nlohmann::json Snapshot(const Scene& scene);
};
} // namespace mf
