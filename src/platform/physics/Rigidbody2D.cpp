/*
 * Keeps a body's settings and passes them to Box2D, turning degrees into radians on the way.
 * Setters store the value first and then reach the live body through Body(), so a value set before
 * there is one is not lost; forces and impulses are not stored. Changes that need the body
 * reworked only mark it dirty, and moves are left as requests for the physics step. Awake must run
 * first, since it finds the world and attaches to it.
 */
#include "platform/physics/Rigidbody2D.h"

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

namespace mf {
// Ensure may make or update the body here, so even the getters can change the Box2D world and must
// not run during its step. Null means the caller falls back on the stored values.
PhysicsBody* Rigidbody2D::Body() const {
    if (!world_ || !body_) return nullptr;
    world_->Ensure(body_);
    return body_->body ? body_ : nullptr;
}

void Rigidbody2D::Awake() {
    world_ = &PhysicsWorld::Of(scene());
    world_->Attach(this);
}

void Rigidbody2D::OnEnable() {
    if (world_) world_->MarkDirty(gameObject());
}

// Looks at body_ directly, because Body() would first bring up to date a body that is about to be
// switched off.
void Rigidbody2D::OnDisable() {
    // Keep the motion, so a body shown again goes on as it was.
    if (PhysicsBody* b = body_ && body_->body ? body_ : nullptr) {
        velocity_ = FromB2(b->body->GetLinearVelocity());
        angularVelocity_ = b->body->GetAngularVelocity() * RadToDeg;
    }
    if (world_) world_->MarkDirty(gameObject());
}

void Rigidbody2D::OnDestroy() {
    if (world_) world_->Detach(this);
}

// The live velocity is saved before the type changes, since the stored one may be older than the
// last step; a static body then drops it.
void Rigidbody2D::SetBodyType(BodyType type) {
    if (type_ == type) return;
    if (PhysicsBody* b = body_ && body_->body ? body_ : nullptr) {
        velocity_ = FromB2(b->body->GetLinearVelocity());
        angularVelocity_ = b->body->GetAngularVelocity() * RadToDeg;
    }
    type_ = type;
    if (type == BodyType::Static) velocity_ = {0, 0}, angularVelocity_ = 0;
    if (body_) body_->dirty = true;
}

Vec2 Rigidbody2D::velocity() const {
    PhysicsBody* b = Body();
    return b ? FromB2(b->body->GetLinearVelocity()) : velocity_;
}

void Rigidbody2D::SetVelocity(Vec2 v) {
    velocity_ = v;
    if (PhysicsBody* b = Body()) {
        b->body->SetLinearVelocity(ToB2(v));
        // Setting zero leaves a sleeping body asleep.
        if (v.x != 0 || v.y != 0) b->body->SetAwake(true);
    }
}

float Rigidbody2D::angularVelocity() const {
    PhysicsBody* b = Body();
    return b ? b->body->GetAngularVelocity() * RadToDeg : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    angularVelocity_ = degreesPerSecond;
    if (PhysicsBody* b = Body()) {
        b->body->SetAngularVelocity(degreesPerSecond * DegToRad);
        if (degreesPerSecond != 0) b->body->SetAwake(true);
    }
}

// Without a body the force is simply lost. The true wakes a sleeping body, which would otherwise
// ignore it.
void Rigidbody2D::AddForce(Vec2 force) {
    if (PhysicsBody* b = Body()) b->body->ApplyForceToCenter(ToB2(force), true);
}

void Rigidbody2D::AddTorque(float torque) {
    if (PhysicsBody* b = Body()) b->body->ApplyTorque(torque, true);
}

void Rigidbody2D::AddImpulse(Vec2 impulse) {
    if (PhysicsBody* b = Body()) b->body->ApplyLinearImpulseToCenter(ToB2(impulse), true);
}

// Only records the target, so a second call before the step replaces the first.
void Rigidbody2D::MovePosition(Vec2 worldPosition) {
    movePosition_ = worldPosition;
    hasMove_ = true;
}

void Rigidbody2D::MoveRotation(float worldDegrees) {
    moveRotation_ = worldDegrees;
    hasMoveRotation_ = true;
}

Vec2 Rigidbody2D::position() const {
    PhysicsBody* b = Body();
    return b ? FromB2(b->body->GetPosition()) : gameObject()->position();
}

float Rigidbody2D::rotation() const {
    PhysicsBody* b = Body();
    return b ? b->body->GetAngle() * RadToDeg : gameObject()->rotation();
}

void Rigidbody2D::SetGravityScale(float scale) {
    gravityScale_ = scale;
    if (PhysicsBody* b = Body()) b->body->SetGravityScale(scale);
}

// Not sent to Box2D at once: the dirty mark leaves it to the next update of the body.
void Rigidbody2D::SetMass(float mass) {
    mass_ = mass;
    if (body_) body_->dirty = true;
}

void Rigidbody2D::SetLinearDrag(float drag) {
    linearDrag_ = drag;
    if (PhysicsBody* b = Body()) b->body->SetLinearDamping(drag);
}

void Rigidbody2D::SetAngularDrag(float drag) {
    angularDrag_ = drag;
    if (PhysicsBody* b = Body()) b->body->SetAngularDamping(drag);
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    if (PhysicsBody* b = Body()) {
        b->body->SetFixedRotation(freeze);
        b->dirty = true; // Box2D reset the mass: ours is applied again
    }
}

void Rigidbody2D::SetContinuous(bool on) {
    continuous_ = on;
    if (PhysicsBody* b = Body()) b->body->SetBullet(on);
}

bool Rigidbody2D::IsSleeping() const {
    PhysicsBody* b = Body();
    return b && !b->body->IsAwake();
}

void Rigidbody2D::WakeUp() {
    if (PhysicsBody* b = Body()) b->body->SetAwake(true);
}

// Box2D also zeroes the velocity and pending forces of a body put to sleep, so waking it does not
// resume its motion.
void Rigidbody2D::Sleep() {
    if (PhysicsBody* b = Body()) b->body->SetAwake(false);
}
} // namespace mf
