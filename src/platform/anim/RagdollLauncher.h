#pragma once
// Throws a skeleton as a ragdoll: drops the object's own body and colliders, makes the ragdoll
// if it is not one yet, and gives every bone the same velocity, its horizontal part drawn
// between -launchVelocity.x and +launchVelocity.x.
#include "platform/core/Component.h"

namespace mf {
class RagdollLauncher : public Component {
  public:
    Vec2 launchVelocity{3, 5};
    float spin = 0; // degrees per second given to every bone, sign drawn at random
    void Launch();
};
} // namespace mf
