#pragma once
// A circle collider: radius in the object's local units, scaled by the larger world scale axis.
#include "platform/physics/Collider2D.h"

namespace mf {
class CircleCollider2D : public Collider2D {
  public:
    CircleCollider2D() = default;
    explicit CircleCollider2D(float radius, Vec2 offset = {0, 0}) : radius(radius) { this->offset = offset; }
    float radius = 0.5f;
    void BuildShapes(Vec2 worldScale, std::vector<ColliderShape>& out) const override;
    size_t ShapeKey() const override;
};
} // namespace mf
