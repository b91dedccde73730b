#pragma once
// A revolute joint: pins this object's body to another body (or to the world) at an anchor,
// optionally within angle limits. Made once both bodies exist; gone with either of them.
#include "platform/core/Component.h"

namespace mf {
class PhysicsWorld;
class Rigidbody2D;

class HingeJoint2D : public Component {
  public:
    Ref<Rigidbody2D> connectedBody; // null: pinned to the world
    Vec2 anchor{0, 0};              // in this object's local units
    bool useLimits = false;
    float lowerAngle = -45, upperAngle = 45; // degrees, relative to the pose when it is made
    bool enableCollision = false;            // whether the two joined bodies still meet

    bool IsConnected() const { return joint_ != nullptr; }
    float jointAngle() const; // degrees from the rest pose

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    void* joint_ = nullptr; // b2Joint, owned by the world
};
} // namespace mf
