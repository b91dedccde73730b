#pragma once
// The hurt flash a template sets up once (colour, count, interval) and fires on each hit.
#include "platform/core/Component.h"

namespace mf {
class HurtFlash : public Component {
  public:
    Color flashColor = Color::Rgb(255, 70, 70);
    int flashCount = 2;
    float interval = 0.06f;
    void Flash(); // on the Skeleton of this object; nothing without one
};
} // namespace mf
