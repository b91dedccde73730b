/*
 * Works out a UI element's rectangle from its object's position and scale, in world units and then
 * in screen pixels.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"

#include <cmath>

namespace mf {
Rect RectTransform::WorldRect() const {
    const GameObject* o = gameObject();
    const Vec2 p = o->position();
    const Vec2 s = o->lossyScale();
    // The absolute value keeps width and height positive for a mirrored object.
    const float w = size.x * std::fabs(s.x), h = size.y * std::fabs(s.y);
    return {p.x - pivot.x * w, p.y - pivot.y * h, w, h};
}

Rect RectTransform::ScreenRect() const {
    const Rect r = WorldRect();
    const Vec2 topLeft = WorldToScreen({r.x, r.y + r.h});
    // 100 pixels per world unit undoes the canvas root's 0.01 scale.
    return {topLeft.x, topLeft.y, r.w * 100.0f, r.h * 100.0f};
}
} // namespace mf
