#pragma once
// What a component hears about a contact in OnCollisionEnter2D: the other object, its collider
// and tag, where the two touched (world units) and how fast they met. The pointers are valid
// during the callback; keep a Ref to hold on to the other object longer.
#include "platform/core/Math.h"

#include <array>
#include <string>

namespace mf {
class GameObject;
class Collider2D;
class Rigidbody2D;

struct Collision2D {
    GameObject* gameObject = nullptr;  // the other object
    Collider2D* collider = nullptr;    // the other object's collider that was touched
    Collider2D* ownCollider = nullptr; // our collider that was touched
    Rigidbody2D* rigidbody = nullptr;  // the other object's body, null for a static collider
    std::string otherTag;
    std::array<Vec2, 2> contacts{}; // world points; contactCount of them are set
    int contactCount = 0;
    Vec2 relativeVelocity{0, 0}; // the other's velocity minus ours at the first point
};
} // namespace mf
