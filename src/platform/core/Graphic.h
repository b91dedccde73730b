#pragma once
// Anything drawn with a colour (sprites, UI images, texts). Tweens fade and tint through this.
#include "platform/core/Component.h"

namespace mf {
class Graphic : public Component {
  public:
    explicit Graphic(DrawKind kind = DrawKind::None) : Component(kind) {}
    Color color = Color::White();
    // Whether a pointer over this graphic counts as a hit for the UI (UI graphics only).
    bool raycastTarget = false;
    // Images with a fill amount expose it; others return null.
    virtual float* FillAmountPtr() { return nullptr; }

  private:
    friend class Scene;
    uint32_t drawSlot_ = 0; // its place in the scene's list of drawn components
};
} // namespace mf
