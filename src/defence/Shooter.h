#pragma once
// A shooter in a window of the house: the unit's fighting double. It throws a projectile of its
// level on a ballistic arc that leads the nearest zombie, at its unit's rate of fire (doubled by
// the boost), and restarts the shooting bar on its unit's tile at every shot.
#include "board/UnitType.h"
#include "defence/ShooterStats.h"
#include "defence/TargetFinder.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"

namespace mf {
class ParticleSystem;
class UnitPlaceholder;

class Shooter : public Component {
  public:
    // The vertical part of the gravity the aim is worked out for (the projectiles fall at twice it).
    static constexpr float Gravity = 9.81f;

    mf::UnitType type = mf::UnitType::None;
    ShooterStats value;
    // Flight time of a projectile, seconds; also how far ahead the aim leads.
    float speed = 1.0f;
    const Template* currentObjectForShooting = nullptr;
    TargetFinder findZ;
    ShooterStats val;
    Ref<ParticleSystem> particleShooting;
    Ref<ParticleSystem> particleHitZombie;
    Ref<UnitPlaceholder> unitCloneScript;
    bool shooting = false;

    // Starts the firing routine; a second call while it runs changes nothing.
    void StartShooting();
    // The launch velocity that brings a body falling at twice Gravity from own to target in t.
    static Vec2 LaunchVelocity(Vec2 target, Vec2 own, float t);

    void Awake() override;
    void Start() override;
    void OnDisable() override;

  private:
    Routine Fire();
    void Shoot(GameObject* target);
};
} // namespace mf
