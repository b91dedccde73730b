/*
 * Queues the hinge with the scene's physics world when enabled and detaches it when disabled or
 * destroyed.
 */
#include "platform/physics/HingeJoint2D.h"

#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

namespace mf {
float HingeJoint2D::jointAngle() const {
    // Reads 0 until a later physics step has made the joint.
    return joint_ ? static_cast<b2RevoluteJoint*>(joint_)->GetJointAngle() * RadToDeg : 0.0f;
}

void HingeJoint2D::OnEnable() {
    PhysicsWorld::Of(scene()).AttachJoint(this);
}

void HingeJoint2D::OnDisable() {
    if (world_) world_->DetachJoint(this);
}

void HingeJoint2D::OnDestroy() {
    // A repeat after OnDisable finds joint_ null and changes nothing.
    if (world_) world_->DetachJoint(this);
}
} // namespace mf
