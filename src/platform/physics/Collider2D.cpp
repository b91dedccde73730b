/*
 * Ties a collider's life to the physics world: Awake attaches it to its object's body record,
 * switching it on or off marks that record for a rebuild, and destruction detaches it. The shape
 * keys built here let the world notice edited fields by comparing hashes.
 */
#include "platform/physics/Collider2D.h"

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <bit>
#include <cstring>

namespace mf {
// Hashes the float's bits, so 0.0 and -0.0 count as different. The seed is mixed in, so the order
// of the calls matters.
size_t HashCombine(size_t seed, float v) {
    const uint32_t bits = std::bit_cast<uint32_t>(v);
    return seed ^ (size_t(bits) + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2));
}

size_t Collider2D::BaseKey() const {
    size_t k = HashCombine(0, offset.x);
    k = HashCombine(k, offset.y);
    k = HashCombine(k, isTrigger ? 1.0f : 0.0f);
    k = HashCombine(k, friction);
    k = HashCombine(k, bounciness);
    k = HashCombine(k, density);
    return HashCombine(k, float(collisionGroup));
}

const std::string& Collider2D::tag() const {
    return gameObject()->tag;
}
int Collider2D::layer() const {
    return gameObject()->layer;
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    return body_ ? body_->rb : nullptr;
}

bool Collider2D::OverlapPoint(Vec2 worldPoint) const {
    if (!world_ || !body_) return false;
    world_->Ensure(body_);
    if (!body_->body || !body_->body->IsEnabled()) return false;
    // The body may carry other colliders' fixtures as well, so only those whose user data points
    // here are tested.
    for (b2Fixture* f = body_->body->GetFixtureList(); f; f = f->GetNext())
        if (reinterpret_cast<const Collider2D*>(f->GetUserData().pointer) == this &&
            f->TestPoint(ToB2(worldPoint)))
            return true;
    return false;
}

void Collider2D::Refresh() {
    if (!world_ || !body_) return;
    // Ensure skips a clean record, so the flag must be set first. In the middle of a step Ensure
    // does nothing and the flag waits for the next one.
    body_->dirty = true;
    world_->Ensure(body_);
}

void Collider2D::Awake() {
    world_ = &PhysicsWorld::Of(scene());
    world_->Attach(this);
}

void Collider2D::OnEnable() {
    if (world_) world_->MarkDirty(gameObject());
}

void Collider2D::OnDisable() {
    if (world_) world_->MarkDirty(gameObject());
}

void Collider2D::OnDestroy() {
    if (world_) world_->Detach(this);
}
} // namespace mf
