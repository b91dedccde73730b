/*
 * Hands a circle to the physics world as one round shape in world units, with a key that shows
 * when to rebuild it.
 */
#include "platform/physics/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

namespace mf {
void CircleCollider2D::BuildShapes(Vec2 s, std::vector<ColliderShape>& out) const {
    // Radius 0.5 at scale (2, -3) gives 1.5.
    const float r = std::fabs(radius) * std::max(std::fabs(s.x), std::fabs(s.y));
    if (r < 1e-3f) return;
    ColliderShape shape;
    shape.circle = true;
    shape.center = offset.Scaled(s);
    shape.radius = r;
    out.push_back(std::move(shape));
}

size_t CircleCollider2D::ShapeKey() const {
    return HashCombine(BaseKey(), radius);
}
} // namespace mf
