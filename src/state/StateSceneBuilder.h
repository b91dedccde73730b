#pragma once
// Builds the shell of the game scene: the scene's roots, the device check's cover, the top bar
// with the wallets, the panel openers, the panel and message templates, and the shell's managers
// (scene controller, pause controller, messages, wallets, the save beat). Writes the wallets, the
// open panels, the message and the save beat to the state snapshot.
#include "state/SceneRoots.h"
#include "state/StartValues.h"

#include <nlohmann/json_fwd.hpp>

namespace mf {
class Scene;

class StateSceneBuilder {
  public:
    static SceneRoots Build(Scene& s, const SceneControllerSwitches& switches, const StartValues& start,
                            const SaveBeatTimings& beat);
    static void Snapshot(const Scene& s, nlohmann::json& j);
};
} // namespace mf
