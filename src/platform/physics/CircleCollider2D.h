#pragma once
// A circle collider: radius in the object's local units, scaled by the larger world scale axis.
#include "platform/physics/Collider2D.h"

namespace mf {
class CircleCollider2D : public Collider2D {
  public:
    CircleCollider2D() = default;
    explicit CircleCollider2D(float radius_, Vec2 offset_ = {0, 0}) : radius(radius_) { offset = offset_; }
    float radius = 0.5f;
    void BuildShapes(Vec2 worldScale, std::vector<ColliderShape>& out) const override;
    size_t ShapeKey() const override;
};
} // namespace mf
