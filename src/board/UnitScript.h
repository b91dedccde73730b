#pragma once
// A unit standing on the board: its level, the shared catalog record of that level, its tile,
// and where it rests on that tile.
#include "board/UnitType.h"
#include "platform/Vector3.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <memory>

namespace mf {
class Tile;
struct UnitStats;

class UnitScript : public Component {
  public:
    mf::UnitType UnitType = mf::UnitType::None;
    std::shared_ptr<mf::UnitStats> UnitStats;
    Ref<mf::Tile> Tile;
    Vector3 Scale{1, 1, 1};
    Vector3 PositionOnTile{};
    Ref<GameObject> IamOnCombatTile;
    // Set once the unit is usable (at once, or when its box opens); null while boxed.
    Ref<Component> UnitSpawnerScript;

    void SetTile(mf::Tile* tile);
    void OnDestroy() override;
};
} // namespace mf
