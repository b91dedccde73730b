#pragma once
// Brings a new shooter into view: it is made at scale zero and grows to its resting size.
#include "platform/core/Component.h"

namespace mf {
class ShooterAppearance : public Component {
  public:
    Vec2 restingScale{0.5f, 0.5f};
    float seconds = 0.25f;

    void Start() override;
};
} // namespace mf
