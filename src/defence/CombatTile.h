#pragma once
// One window of the house: the board unit placed in it and that unit's shooter.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace mf {
class TypeUnit;

class CombatTile : public Component {
  public:
    Ref<GameObject> Unit;
    Ref<mf::TypeUnit> UnitForShooting;
    bool Lock = false;
};
} // namespace mf
