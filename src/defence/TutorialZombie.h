#pragma once
// The opening tutorial's one zombie: it walks, is hurt, falls as a ragdoll, pays and fades like a
// street zombie, but it never passes the house nor belongs to a wave, makes no sound, pays its own
// price whatever the zombie value, and its death (a zombie killed) moves the tutorial on. The
// tutorial stops it and lets it walk on.
//
// The template ("FirstZombie" in the "Tutorial" folder, made by the street's builder) is a street
// zombie's figure with this script in place of the street's, its collider tagged "ZombieTutorial".
#include "defence/ZombieStats.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace mf {
class Collider2D;
class CoinBursts;
class Rigidbody2D;
class Skeleton;

class TutorialZombie : public Component {
  public:
    ZombieStats property;
    bool walk = true;
    Ref<Skeleton> skAnimation;
    // True once dying has begun; every entry below is guarded by it.
    bool enableRagdollCalled = false;
    Ref<GameObject> objectForSortingLayer;
    float positionY = 0.0f;
    float timeScaleAnimation = 1.0f;

    // A projectile hit: health off, a floating number, death at zero.
    void DecreaseHealth(float damage, Vec2 hitPosition, Collider2D* touched);
    // The hurt flash only.
    void Hit();
    // Starts dying, always with the coin burst.
    void EnableRagdoll();
    Routine DestroyZombie();
    Routine StartFade(float time);

    void Start() override;
    void FixedUpdate() override;
    void Update() override;

  private:
    // Our colliders move with a body: a kinematic one carries the figure along its walk.
    Ref<Rigidbody2D> body_;
};
} // namespace mf
