#pragma once
// A UI element's rectangle, in canvas pixels. The element's pivot sits at its parent's rectangle
// point given by `anchor` (0..1 on each axis), moved by the object's localPosition. A canvas
// root has the whole 1080 x 1920 logical screen as its rectangle.
#include "platform/core/Component.h"

namespace mf {
class RectTransform final : public Component {
  public:
    RectTransform() = default;
    RectTransform(Vec2 size, Vec2 anchor = {0.5f, 0.5f}, Vec2 pivot = {0.5f, 0.5f})
        : size(size), anchor(anchor), pivot(pivot) {}
    Vec2 size{100, 100};
    Vec2 anchor{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};

    // The rectangle in world units (y up), ignoring rotation.
    Rect WorldRect() const;
    // The rectangle in logical screen pixels (y down from the top): x, y are the top-left corner.
    Rect ScreenRect() const;
};
} // namespace mf
