#pragma once
// A box collider: size in the object's local units, centred on the offset.
#include "platform/physics/Collider2D.h"

namespace mf {
class BoxCollider2D : public Collider2D {
  public:
    BoxCollider2D() = default;
    explicit BoxCollider2D(Vec2 size, Vec2 offset = {0, 0}) : size(size) { this->offset = offset; }
    Vec2 size{1, 1};
    void BuildShapes(Vec2 worldScale, std::vector<ColliderShape>& out) const override;
    size_t ShapeKey() const override;
};
} // namespace mf
