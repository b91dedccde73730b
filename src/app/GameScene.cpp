/*
 * Supplies the scene builds for a run, passing the command line's network settings to the game
 * scene's builder.
 */
#include "app/GameScene.h"

#include "scene/GameSceneBuilder.h"
#include "scene/MenuSceneBuilder.h"

namespace mf {
SceneBuild MakeGameScene(const Options& options) {
    // Captures a copy, so the callback does not depend on the caller's Options staying alive.
    return GameSceneBuilder::Make([options](GameData& data) {
        NetworkClockSettings& network = data.economy.network;
        if (!options.timeServer.empty()) network.timeServer = options.timeServer;
        if (!options.probeUrl.empty()) network.probePage = options.probeUrl;
        if (!options.probeMarker.empty()) network.probeMarker = options.probeMarker;
    });
}

SceneBuild MakeMenuScene() {
    return MenuSceneBuilder::Make();
}
} // namespace mf
