#pragma once
// A zombie's health bar (its child 1): lowered by each hit, shown for a second from the first.
#include "platform/core/Component.h"

namespace mf {
class HealthBar : public Component {
  public:
    float MaxHealthZombie = 1.0f;

    void SetHealthBar(float damage);
};
} // namespace mf
