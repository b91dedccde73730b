#pragma once
// The bar over a zombie's head: hidden until a hit, then shown for a second from the first hit of
// a burst.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <cstdint>

namespace mf {
class Image;
class Zombie;

class HealthBar : public Component {
  public:
    Ref<mf::Zombie> trackedZombie; // not read
    // The zombie's health when the bar started: the full bar.
    float maxHealthZombie = 0.0f;
    int32_t zombieHealth = 0; // not read
    // Handed by the zombie's template: the bar shown after a hit, and its fill.
    Ref<GameObject> bar;
    Ref<Image> fill;

    // Lowers the fill by damage / MaxHealthZombie and shows the bar.
    void SetHealthBar(float damage);

    void Start() override;

  private:
    Routine Show();
};
} // namespace mf
