#pragma once
// The "editor" of the game scene: reads data/ and has each subsystem build its part of the scene
// and write its part of the state snapshot. Objects are named after the manager field that holds
// them, so a script can press `button CreateButton`.
#include "platform/core/SceneBuild.h"
#include "platform/storage/Paths.h"
#include "scene/GameData.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <string>

namespace mf {
class Scene;

class GameSceneBuilder {
  public:
    // Lets a test change the data before the scene is built from it (switches, start values).
    using Adjust = std::function<void(GameData&)>;

    // Reads data/ at build time; a malformed file stops the start with the loader's message.
    static SceneBuild Make(const Adjust& adjust = {}, const std::string& dataDir = DataDir());
    static bool Build(Scene& scene, const GameData& data, std::string* error);
    // The state a script or a test checks after a run.
    static nlohmann::json Snapshot(const Scene& scene);
};
} // namespace mf
