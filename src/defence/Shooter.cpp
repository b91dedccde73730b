#include "defence/Shooter.h"

#include "board/UnitCatalog.h"
#include "board/UnitPlaceholder.h"
#include "defence/Projectile.h"
#include "defence/ProjectileTemplates.h"
#include "defence/TutorialZombie.h"
#include "defence/Zombie.h"
#include "defence/ZombieSpawner.h"
#include "platform/core/GameObject.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "state/GameKernel.h"
#include "state/GamePause.h"

#include <cmath>

namespace mf {
void Shooter::Awake() {
    val = value;
}

void Shooter::Start() {
    // The catalog names this level's effects; the scene holds one emitter of each name.
    auto emitter = [this](const std::string* name) -> ParticleSystem* {
        GameObject* o = name ? scene().Find(*name) : nullptr;
        return o ? o->GetComponent<ParticleSystem>() : nullptr;
    };
    particleShooting = emitter(UnitCatalog::Instance->GetParticleWhenItemShooting(type));
    particleHitZombie = emitter(UnitCatalog::Instance->GetParticleWhenHitZombie(type));
    currentObjectForShooting = ProjectileTemplates::Instance->FindUnitForShooting(type);
    StartShooting();
}

void Shooter::OnDisable() {
    // Routines end with the object; the next enable starts afresh.
    shooting = false;
}

void Shooter::StartShooting() {
    if (shooting || !isActiveAndEnabled()) return;
    StartRoutine(Fire());
}

Vec2 Shooter::LaunchVelocity(Vec2 target, Vec2 own, float t) {
    const Vec2 d = target - own;
    const float horizontal = std::fabs(d.x);
    const float vx = horizontal > 0.0f ? (d.x / horizontal) * (horizontal / t) : 0.0f;
    // g t, not g t / 2: the projectiles fall at twice the gravity, so the arc still ends on target.
    const float vy = d.y / t + Gravity * t;
    return {vx, vy};
}

Routine Shooter::Fire() {
    shooting = true;
    while (true) {
        if (GamePause::Instance->pause) break;
        co_await Wait((1.0f / val.rateOfFire) / GameKernel::Instance->session.boostFactor * 0.7f);
        if (GamePause::Instance->pause) continue; // the loop's check ends the routine
        // The hand-over 0.02 s after launch runs on its own timer, so the shots keep their beat.
        if (GameObject* target = findZ.FindZombies()) Shoot(target);
    }
    shooting = false;
}

void Shooter::Shoot(GameObject* target) {
    if (unitCloneScript) unitCloneScript->barReset = true;
    if (!currentObjectForShooting) return;
    const Vec2 own = gameObject()->position();
    GameObject* projectile = scene().Instantiate(*currentObjectForShooting, own);
    ++ZombieSpawner::Instance->stats.shots;
    // The lead: how far the target walks while the projectile flies, at the speed it really
    // walks (a street zombie's includes its walk factor; the tutorial zombie walks at its own).
    float zombieSpeed = 0.0f;
    if (const auto* zombie = target->GetComponent<Zombie>())
        zombieSpeed = zombie->WalkingSpeed();
    else if (const auto* tutorial = target->GetComponent<TutorialZombie>())
        zombieSpeed = tutorial->walk ? tutorial->property.speed : 0.0f;
    const Vec2 aim = target->position() + Vec2{0.0f, 0.6f} - Vec2{speed * zombieSpeed, 0.0f};
    if (auto* body = projectile->GetComponent<Rigidbody2D>()) {
        const Vec2 launch = LaunchVelocity(aim, projectile->position(), speed);
        body->SetVelocity(launch);
        // Swept only when the throw is fast enough to pass through a zombie within a step; the
        // arc is fastest at its ends, and it lands Speed seconds after the launch.
        const Vec2 landing = launch + PhysicsWorld::Of(scene()).gravity() * (body->gravityScale() * speed);
        body->SetContinuous(Projectile::CanTunnel(launch, landing, scene().time.fixedDeltaTime));
    }
    PhysicsWorld::Of(scene()).IgnoreLayerCollision(8, 8);
    auto* shot = projectile->GetComponent<Projectile>();
    if (shot) shot->damage = val.damage * 0.7f;
    if (ParticleSystem* muzzle = particleShooting.get()) {
        const Vec2 dir = target->position() + Vec2{0.0f, 1.2f} - own;
        muzzle->PlayCopyAt(own, std::atan2(dir.y, dir.x) * 57.29578f);
    }
    // A moment after launch the projectile takes its hit effect and comes in front of the house.
    Ref<Projectile> ref = shot;
    Ref<ParticleSystem> hit = particleHitZombie;
    scene().tweens.Float(projectile, 0.0f, 1.0f, 0.02f, [](float) {}).OnComplete([ref, hit] {
        if (!ref) return;
        ref->hitParticle = hit;
        ref->ChangeSortingLayer();
    });
}
} // namespace mf
