#pragma once
// A zombie walking in from the right toward the house: hurt by projectiles, it falls as a ragdoll
// at zero health and pays its value in coins; reaching the house it costs the player coins.
#include "defence/ZombieProperty.h"
#include "platform/core/Component.h"

namespace mf {
class Collider2D;

class ZombieScript : public Component {
  public:
    ZombieProperty property;
    bool walk = true;
    bool thisIsWaveZombie = false;
    // True once the zombie has started dying; every entry below is guarded by it.
    bool EnableRagdollCalled = false;
    float timeScaleAnimation = 1.0f;
    // The passing line in the zombie parent's units: the left edge of the screen.
    float ZombiePositionForDie = -540.0f;
    float zombieSpeed = 0.0f;
    float QuarnFilcrux = 1.4f;

    // A projectile hit: health off, a floating number, death at zero.
    void DecreaseHealth(float Damage, Vec2 hitPosition, Collider2D* touched);
    // Hurt sound and flash.
    void Hit();
    // Starts dying; pays the kill when IncreaseMoney.
    void EnableRagdoll(bool IncreaseMoney);
    void DestroyZombie(bool IncreaseMoney);
    // The zombie reached the house.
    void DestroyZombieImmediately();
};
} // namespace mf
