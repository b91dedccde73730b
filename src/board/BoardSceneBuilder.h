#pragma once
// Builds the merge board: its background, the tiles under their container, the trash, the unit,
// placeholder, box and hand templates, the buy and shop buttons, the new-level announcement, and
// the board's managers. Writes the tiles, the units and the reached level to the state snapshot.
#include "board/BoardData.h"
#include "state/SceneRoots.h"

#include <nlohmann/json_fwd.hpp>

#include <vector>

namespace mf {
class Scene;

class BoardSceneBuilder {
  public:
    static void Build(Scene& s, const SceneRoots& roots, const std::vector<UnitData>& units,
                      const BoardLayout& board, const BoxData& box, const UnitSpawnerTimings& timings);
    static void Snapshot(const Scene& s, nlohmann::json& j);
};
} // namespace mf
