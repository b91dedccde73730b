#pragma once
// A body that physics moves: dynamic (gravity, forces, contacts), kinematic (moves only by
// velocity or MovePosition, pushes dynamic bodies) or static. The colliders on the same object
// are its shapes. Values set before the body exists are kept and applied when it is made.
#include "platform/core/Component.h"

namespace mf {
class PhysicsWorld;
struct PhysicsBody;

enum class BodyType { Dynamic, Kinematic, Static };

class Rigidbody2D : public Component {
  public:
    Rigidbody2D() = default;
    explicit Rigidbody2D(BodyType type) : type_(type) {}

    BodyType bodyType() const { return type_; }
    void SetBodyType(BodyType type);

    Vec2 velocity() const; // world units per second
    void SetVelocity(Vec2 v);
    float angularVelocity() const; // degrees per second, counter-clockwise
    void SetAngularVelocity(float degreesPerSecond);
    // Both act over the next step, as forces (not impulses).
    void AddForce(Vec2 force);
    void AddTorque(float torque);
    void AddImpulse(Vec2 impulse);
    // Moves the body there during the next step (kinematic bodies sweep, pushing what they meet).
    void MovePosition(Vec2 worldPosition);
    void MoveRotation(float worldDegrees);
    Vec2 position() const; // the body's world position
    float rotation() const;

    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    float mass() const { return mass_; }
    void SetMass(float mass);
    float linearDrag() const { return linearDrag_; }
    void SetLinearDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);
    // Continuous collision for a body fast and small enough to pass through what it should
    // meet within one step. Only bodies asking for it are swept: the others (however fast) meet
    // what they overlap at the end of a step, so a body that could tunnel must ask.
    bool continuous() const { return continuous_; }
    void SetContinuous(bool on);
    bool IsSleeping() const;
    void WakeUp();
    // Stops simulating it until something touches it, it is moved or woken.
    void Sleep();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class PhysicsWorld;
    PhysicsBody* Body() const; // made now if it is due
    PhysicsWorld* world_ = nullptr;
    PhysicsBody* body_ = nullptr;
    BodyType type_ = BodyType::Dynamic;
    Vec2 velocity_{0, 0};
    float angularVelocity_ = 0;
    float gravityScale_ = 1, mass_ = 1, linearDrag_ = 0, angularDrag_ = 0.05f;
    bool freezeRotation_ = false, continuous_ = false;
    bool hasMove_ = false, hasMoveRotation_ = false;
    Vec2 movePosition_{0, 0};
    float moveRotation_ = 0;
};
} // namespace mf
