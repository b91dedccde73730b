#pragma once
// A shooter in a window of the house: the unit's fighting double, firing at the nearest zombie.
#include "board/UnitType.h"
#include "platform/core/Component.h"

namespace mf {
class TypeUnit : public Component {
  public:
    mf::UnitType Type = mf::UnitType::None;

    // Starts the firing routine; a second call while it runs changes nothing.
    void StartShooting();
};
} // namespace mf
