#pragma once
// The half-transparent placeholder a picked-up unit leaves on its tile. It keeps the tile
// reserved while it stands there, and frees it again when it goes away.
#include "board/UnitType.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace mf {
class Tile;
class UnitScript;

class UnitCloneScript : public Component {
  public:
    mf::UnitType type = mf::UnitType::None;
    Ref<UnitScript> Parent;
    // The tile it was made on, for when its unit is already gone.
    Ref<mf::Tile> tile;

    // Calls the unit back from the house.
    void CallMyParrentBack(float time);
    void OnDestroy() override;
};
} // namespace mf
