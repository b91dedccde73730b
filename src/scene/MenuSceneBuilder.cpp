/*
 * Builds the main menu and its snapshot through the presentation builder alone. The whole game
 * data is loaded although just the fade is used, so a bad edit of a game-only file stops the menu
 * too.
 */
#include "scene/MenuSceneBuilder.h"

#include "platform/core/Scene.h"
#include "platform/render/SpriteRenderer.h"
#include "presentation/PresentationSceneBuilder.h"

#include <nlohmann/json.hpp>

namespace mf {
SceneBuild MenuSceneBuilder::Make(const std::string& dataDir) {
    SceneBuild b;
    b.build = [dataDir](Scene& s, std::string* error) {
        GameDataResult loaded = LoadGameData(dataDir);
        if (!loaded) {
            if (error) *error = loaded.error;
            return false;
        }
        return Build(s, *loaded.data, error);
    };
    b.snapshot = [](const Scene& s) { return Snapshot(s); };
    return b;
}

bool MenuSceneBuilder::Build(Scene& s, const GameData& data, std::string*) {
    s.buildIndex = BuildIndex;
    // The order is set through a static call, not on the scene, so the menu sets it itself, with
    // the game scene's list.
    SortingLayers::SetOrder({"Background", "Zombies", "Tiles", "Units", "Front"});
    PresentationSceneBuilder::BuildMenu(s, data.fade);
    return true;
}

nlohmann::json MenuSceneBuilder::Snapshot(const Scene& s) {
    nlohmann::json j = nlohmann::json::object();
    PresentationSceneBuilder::SnapshotMenu(s, j);
    return j;
}
} // namespace mf
