#pragma once
// Builds the game scene from the values in data/: every manager once, the street and the board
// with its tiles, the unit templates, the UI with the top bar, the buy button and the panel
// openers, and the panel and message templates. Objects are named after the manager field that
// holds them, so a script can press `button CreateButton`.
#include "app/Session.h"
#include "scene/GameData.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>

namespace mf {
class GameSceneBuilder {
  public:
    // Lets a test change the data before the scene is built from it (switches, start values).
    using Adjust = std::function<void(GameData&)>;

    // Reads data/ at build time; a malformed file stops the start with the loader's message.
    static SceneBuild Make(Adjust adjust = {}, std::string dataDir = MF_DATA_DIR);
    static bool Build(Scene& scene, const GameData& data, std::string* error);
    // The state a script or a test checks after a run.
    static nlohmann::json Snapshot(const Scene& scene);
};
} // namespace mf
