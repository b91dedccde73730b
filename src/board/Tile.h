#pragma once
// One tile of the merge board; its index is its place under the tile container.
#include "board/UnitType.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace mf {
class SpriteBar;
class BoardUnit;

class Tile : public Component {
  public:
    // None when the tile is free: this alone decides it.
    mf::UnitType unitType = mf::UnitType::None;
    Ref<BoardUnit> unitOnTile;
    bool isVisible = false;
    // Reserved: a box waits here unopened, or the unit is away and its placeholder stands in.
    bool cloneIsOnThisTile = false;
    // Handed by the builder: the lock over a tile still to be bought, the bar of a placeholder
    // whose unit shoots from the house, and the marker that calls that unit back.
    Ref<GameObject> lock;
    Ref<SpriteBar> shootingBar;
    Ref<GameObject> backMarker;

    // What stands on the tile has one owner, the tile: the spawner, drag and drop, the merger,
    // the boxes and the placeholders all change it through these, never by writing the fields.
    bool IsFree() const { return unitType == mf::UnitType::None; }
    // Binds the unit to the tile.
    void SetUnitType(BoardUnit* unit);
    // Frees the tile: no unit, no level, no back marker.
    void ResetUnitType();
    // The unit is leaving (a merge's first unit on its way): the tile keeps its level, so nothing
    // lands here until the merge frees it.
    void LetGoOfUnit() { unitOnTile = nullptr; }
    // Frees the level but keeps the unit reference, as the tile manager's reset always has.
    void ClearUnitType() { unitType = mf::UnitType::None; }
    void SetReserved(bool reserved) { cloneIsOnThisTile = reserved; }
    void TurnBackButton(bool x);
    void SetTileActive(bool active, bool visible);
    int GetTileIndex() const;
    // The appearing animation.
    void TileAnimation();
};
} // namespace mf
