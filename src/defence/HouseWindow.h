#pragma once
// One window of the house: the board unit placed in it and that unit's shooter.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace mf {
class Shooter;

class HouseWindow : public Component {
  public:
    // The board unit in this window; set as soon as a unit is on its way in, so no second unit
    // can take the window during the animation.
    Ref<GameObject> unit;
    Ref<mf::Shooter> unitForShooting;
    bool lock = false;
    // The picture of the empty window, handed by the builder: hidden while a unit is in it.
    Ref<GameObject> emptyPicture;

    void DestroyObjectForShooting();
};
} // namespace mf
