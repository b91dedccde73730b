#pragma once
// One tile of the merge board. Child 0 is the lock overlay, child 1 the shooting-bar image,
// child 2 the back marker; its index is its place under the tile container.
#include "board/UnitType.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace mf {
class UnitScript;

class Tile : public Component {
  public:
    // None when the tile is free: this alone decides it.
    mf::UnitType UnitType = mf::UnitType::None;
    Ref<UnitScript> Unit;
    bool Visible = false;
    bool CloneIsOnThisTile = false;

    void SetUnitType(UnitScript* unit);
    void ResetUnitType();
    void TurnBackButton(bool x);
    void SetTileActive(bool active, bool visible);
    int GetTileIndex() const;
    // The appearing animation.
    void TileAnimation();
};
} // namespace mf
