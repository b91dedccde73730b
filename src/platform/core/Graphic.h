#pragma once
// Anything drawn with a colour (sprites, UI images, texts). Tweens fade and tint through this.
#include "platform/core/Component.h"

namespace mf {
class Graphic : public Component {
  public:
    Color color = Color::White();
    // Whether a pointer over this graphic counts as a hit for the UI (UI graphics only).
    bool raycastTarget = false;
    // Images with a fill amount expose it; others return null.
    virtual float* FillAmountPtr() { return nullptr; }
};
} // namespace mf
