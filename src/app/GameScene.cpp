#include "app/GameScene.h"

#include "scene/GameSceneBuilder.h"
#include "scene/MenuSceneBuilder.h"

namespace mf {
namespace {
// The network clock's addresses from the command line, in both scenes: the menu's quit reads it too.
std::function<void(GameData&)> NetworkFrom(const Options& options) {
    return [options](GameData& data) {
        NetworkClockSettings& network = data.economy.network;
        if (!options.timeServer.empty()) network.timeServer = options.timeServer;
        if (!options.probeUrl.empty()) network.probePage = options.probeUrl;
        if (!options.probeMarker.empty()) network.probeMarker = options.probeMarker;
    };
}
} // namespace

SceneBuild MakeGameScene(const Options& options) {
    return GameSceneBuilder::Make(NetworkFrom(options));
}

SceneBuild MakeMenuScene(const Options& options) {
    return MenuSceneBuilder::Make(DataDir(), NetworkFrom(options));
}
} // namespace mf
