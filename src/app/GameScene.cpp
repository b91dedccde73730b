#include "app/GameScene.h"

#include "scene/GameSceneBuilder.h"

namespace mf {
SceneBuild MakeGameScene(const Options& options) {
    return GameSceneBuilder::Make([options](GameData& data) {
        NetworkClockSettings& network = data.economy.network;
        if (!options.timeServer.empty()) network.timeServer = options.timeServer;
        if (!options.probeUrl.empty()) network.probePage = options.probeUrl;
        if (!options.probeMarker.empty()) network.probeMarker = options.probeMarker;
    });
}
} // namespace mf
