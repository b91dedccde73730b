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
    mf::UnitType unitType = mf::UnitType::None;
    std::shared_ptr<mf::UnitStats> unitStats;
    Ref<mf::Tile> homeTile;
    Vector3 scale{1, 1, 1};
    Vector3 positionOnTile{};
    Ref<GameObject> houseWindow;
    // Set once the unit is usable (at once, or when its box opens); null while boxed.
    Ref<Component> unitSpawnerScript;
    // The merge glow, handed by the unit's template.
    Ref<GameObject> glow;

    void SetTile(mf::Tile* tile);
    // Adds this unit's rate to the board's earning, once: from then on its destruction takes
    // the same amount off again. A unit still in its box has added nothing and takes nothing.
    void CountEarning();
    bool EarningCounted() const { return earningCounted_; }
    void OnDestroy() override;

  private:
    bool earningCounted_ = false;
};
} // namespace mf
