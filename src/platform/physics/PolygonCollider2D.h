#pragma once
// A polygon collider: an outline in the object's local units, either winding. Concave outlines
// and ones with more than 8 points are cut into triangles, since Box2D takes small convex pieces.
#include "platform/physics/Collider2D.h"

namespace mf {
class PolygonCollider2D : public Collider2D {
  public:
    PolygonCollider2D() = default;
    explicit PolygonCollider2D(std::vector<Vec2> points) : points(std::move(points)) {}
    std::vector<Vec2> points;
    void BuildShapes(Vec2 worldScale, std::vector<ColliderShape>& out) const override;
    size_t ShapeKey() const override;
};
} // namespace mf
