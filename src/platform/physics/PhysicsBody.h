#pragma once
// Inside the physics module only: the record that ties one GameObject to its Box2D body.
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

namespace mf {
class GameObject;
class Rigidbody2D;
class Collider2D;

struct PhysicsBody {
    GameObject* obj = nullptr;
    b2Body* body = nullptr;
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

inline b2Vec2 ToB2(Vec2 v) {
    return {v.x, v.y};
}
inline Vec2 FromB2(b2Vec2 v) {
    return {v.x, v.y};
}
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979f;
} // namespace mf
