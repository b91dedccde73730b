#pragma once
// Builds the economy's managers (earnings buffer, offline earnings, notifications, experience,
// upgrades, double speed) with the earning label and the experience bar, and the level-up,
// double-speed, time-warp and wheel-of-fortune panels; points the network clock at its server;
// writes the earning, the buffer, the boost, the experience, the upgrades, the offline earnings
// and the wheel to the snapshot.
#include "economy/EconomyData.h"
#include "state/SceneRoots.h"
#include "state/StartValues.h"

#include <nlohmann/json_fwd.hpp>

namespace mf {
class Scene;

class EconomySceneBuilder {
  public:
    static void Build(Scene& s, const SceneRoots& roots, const StartValues& start,
                      const EconomyData& economy);
    static void Snapshot(const Scene& s, nlohmann::json& j);
};
} // namespace mf
