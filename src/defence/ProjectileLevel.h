#pragma once
// Marks a projectile template with the unit level that throws it.
#include "board/UnitType.h"
#include "platform/core/Component.h"

namespace mf {
class ProjectileLevel : public Component {
  public:
    mf::UnitType type = mf::UnitType::None;
};
} // namespace mf
