#pragma once
// The base of the 2D colliders. Sizes are in the object's local units and scale with its world
// scale. A collider shares the body of a Rigidbody2D on the same object; without one it is a
// static body of its own. It carries its object's tag and layer. Changes to the shape fields
// are picked up at the next step (or at once with Refresh).
#include "platform/core/Component.h"

#include <string>
#include <vector>

namespace mf {
class PhysicsWorld;
class Rigidbody2D;
struct PhysicsBody;

// One convex piece of a collider in its body's frame, world units (made by the collider).
struct ColliderShape {
    bool circle = false;
    Vec2 center{0, 0};        // circles
    float radius = 0;         // circles
    std::vector<Vec2> points; // convex polygons, counter-clockwise, 3 to 8 points
};

class Collider2D : public Component {
  public:
    Vec2 offset{0, 0};
    bool isTrigger = false; // found by point queries, meets nothing
    float friction = 0.4f;
    float bounciness = 0;
    float density = 1; // shares of the body's mass between its colliders
    // Colliders with the same non-zero group never meet each other (the bones of one ragdoll).
    int collisionGroup = 0;

    const std::string& tag() const;
    int layer() const;
    Rigidbody2D* attachedRigidbody() const;
    bool OverlapPoint(Vec2 worldPoint) const;
    // Rebuilds the shapes now, after a change of the fields.
    void Refresh();

    // The convex pieces for a world scale; empty when the shape is degenerate.
    virtual void BuildShapes(Vec2 worldScale, std::vector<ColliderShape>& out) const = 0;
    // Changes when a shape field changes; checked each step.
    virtual size_t ShapeKey() const = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  protected:
    size_t BaseKey() const;

  private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    PhysicsBody* body_ = nullptr;
    uint64_t seq_ = 0;
    size_t builtKey_ = 0;
};

size_t HashCombine(size_t seed, float v);
} // namespace mf
