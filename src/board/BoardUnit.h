#pragma once
// A unit standing on the board: its level, the shared catalog record of that level, its tile,
// and where it rests on that tile, with the white glow laid over it during a merge.
#include "board/UnitType.h"
#include "platform/Vector3.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <memory>

namespace mf {
class Tile;
struct UnitStats;

class BoardUnit : public Component {
  public:
    mf::UnitType UnitType = mf::UnitType::None;
    std::shared_ptr<mf::UnitStats> UnitStats;
    Ref<mf::Tile> Tile;
    Vector3 Scale{1, 1, 1};
    Vector3 PositionOnTile{};
    Ref<GameObject> houseWindow;
    // Set once the unit is usable (at once, or when its box opens); null while boxed.
    Ref<Component> UnitSpawnerScript;
    // The merge glow, handed by the unit's template.
    Ref<GameObject> glow;

    void SetTile(mf::Tile* tile);
    // Adds this unit's rate to the board's earning, once: from then on its destruction takes
    // the same amount off again. A unit still in its box has added nothing and takes nothing.
    void CountEarning();
    bool EarningCounted() const { return _earningCounted; }
    void OnDestroy() override;

  private:
    bool _earningCounted = false;
};
} // namespace mf
