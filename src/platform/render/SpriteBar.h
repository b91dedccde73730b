#pragma once
// A bar drawn with sprites in the world: the object's own sprite is the back, its child 0 the
// fill, which grows from the left edge with the fill amount (0 to 1). Fill tweens drive it like
// a UI image's fill.
#include "platform/core/Graphic.h"

namespace mf {
class SpriteBar : public Graphic {
  public:
    // The fill's full width, in the bar's local units.
    float width = 1.0f;

    float fill() const { return fill_; }
    void SetFill(float amount);
    float* FillAmountPtr() override { return &fill_; }

    void Update() override;

  private:
    void Apply();
    float fill_ = 1.0f;
    float applied_ = -1.0f;
};
} // namespace mf
