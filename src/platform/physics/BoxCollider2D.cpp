/*
 * Hands a box to the physics world as one four-cornered polygon in world units, with a key over
 * its fields that shows when to rebuild it.
 */
#include "platform/physics/BoxCollider2D.h"

#include <cmath>

namespace mf {
void BoxCollider2D::BuildShapes(Vec2 s, std::vector<ColliderShape>& out) const {
    // The absolute value keeps the corners counter-clockwise under a mirrored scale: size 2 at
    // scale -3 gives a half width of 3.
    const float hw = std::fabs(size.x * s.x) * 0.5f, hh = std::fabs(size.y * s.y) * 0.5f;
    if (hw < 1e-3f || hh < 1e-3f) return; // too thin for Box2D to hold
    const Vec2 c = offset.Scaled(s);
    ColliderShape shape;
    shape.points = {c + Vec2{-hw, -hh}, c + Vec2{hw, -hh}, c + Vec2{hw, hh}, c + Vec2{-hw, hh}};
    out.push_back(std::move(shape));
}

size_t BoxCollider2D::ShapeKey() const {
    return HashCombine(HashCombine(BaseKey(), size.x), size.y);
}
} // namespace mf
