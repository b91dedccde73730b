#pragma once
// Builds the shop's managers (the ad mediation and the rewarded videos with their ad breaks) and
// the unit shop panel that the scene controller opens, and writes the ads, the membership and the
// open unit shop to the state snapshot.
#include "shop/ShopData.h"
#include "state/SceneRoots.h"
#include "state/StartValues.h"

#include <nlohmann/json_fwd.hpp>

namespace mf {
class Scene;

class ShopSceneBuilder {
  public:
    static void Build(Scene& s, const SceneRoots& roots, const ShopData& shop, const StartValues& start);
    static void Snapshot(const Scene& s, nlohmann::json& j);
};
} // namespace mf
