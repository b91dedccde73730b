#pragma once
// Inside the physics module only: the record that ties one GameObject to its Box2D body.
// Box2D itself is included by the physics sources, never by a header, so no code outside
// src/platform can reach it through us.
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <cstdint>
#include <vector>

class b2Body;
struct b2Vec2;

namespace mf {
class GameObject;
class Rigidbody2D;
class Collider2D;

struct PhysicsBody {
    GameObject* obj = nullptr;
    b2Body* body = nullptr;
    // A static body's copy in the world of the layers kept apart, so that what lives there
    // lands on the same floor; none while no layer is kept apart.
    b2Body* mirror = nullptr;
    Rigidbody2D* rb = nullptr;
    std::vector<Collider2D*> colliders;
    bool dirty = true;       // type, fixtures or enabled state to be brought up to date
    Vec2 lastPosition{0, 0}; // the pose the body and the transform last agreed on
    float lastRotation = 0;
    int lastLayer = 0;
    Vec2 lastScale{1, 1};
    int depth = 0;
    uint64_t seq = 0;
};

// Our vector and Box2D's; defined beside the world.
b2Vec2 ToB2(Vec2 v);
Vec2 FromB2(const b2Vec2& v);
constexpr float DegToRad = 3.14159265358979f / 180.0f;
constexpr float RadToDeg = 180.0f / 3.14159265358979f;
} // namespace mf
