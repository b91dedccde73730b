/*
 * Carries a thrown object from launch to removal: Start gives it a sound and perhaps a spin,
 * FixedUpdate turns it along its flight, and collisions decide whether it hurts a zombie. The
 * zombie, floor and tutorial branches share one flag, alreadyTouchedZombie, so whichever of these
 * tags is touched first uses the projectile up. The shooter sets the damage at launch and the hit
 * effect a moment later.
 */
#include "defence/Projectile.h"

#include "defence/HealthBar.h"
#include "defence/TutorialZombie.h"
#include "defence/Zombie.h"
#include "defence/ZombieSpawner.h"
#include "platform/Services.h"
#include "platform/audio/AudioManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "state/GameKernel.h"

#include <cmath>
#include <string>

namespace mf {
namespace {
void PlaySFX(const std::string& name) {
    if (!name.empty()) Services::audio->PlaySFX(name);
}

void LowerHealthBar(const Zombie& zombie, float damage) {
    if (HealthBar* health = zombie.healthBar.get()) health->SetHealthBar(damage);
}
} // namespace

void Projectile::Start() {
    rb = gameObject()->GetComponent<Rigidbody2D>();
    PlaySFX(sound);
    if (randomRotation && rb) {
        // The spin varies by a fifth either way and keeps its sign: a force of 10 gives a torque
        // between 8 and 12.
        const double force = double(randomRotationForce);
        const double torque = double(scene().random.Range(float(0.8 * force), float(1.2 * force)));
        rb->AddTorque(float(torque));
    }
}

void Projectile::FixedUpdate() {
    if (!rotationInMovementDirection || !rb) return;
    // The pictures are drawn pointing to the right: that axis follows the flight.
    const Vec2 v = rb->velocity();
    // At zero velocity there is no direction, so the last angle stays; a velocity of (1, 1) gives
    // 45 degrees.
    if (v.x != 0.0f || v.y != 0.0f) gameObject()->localRotation = std::atan2(v.y, v.x) * 57.29578f;
}

void Projectile::OnCollisionEnter2D(const Collision2D& collision) {
    // Contact with anything starts the removal. With the default 2 seconds the fade waits 1 second
    // and takes 1 more, so it ends as the object goes.
    scene().Destroy(gameObject(), timeToDestroy);
    StartRoutine(StartFade(timeToDestroy / 2.0f));
    GameObject* other = collision.gameObject;
    const std::string& tag = collision.otherTag;
    if (tag == "Zombie" && !alreadyTouchedZombie) {
        // Set before the search, so a tagged object with no Zombie on it or above it still uses
        // the projectile up.
        alreadyTouchedZombie = true;
        // The zombie's body may be a child of the zombie.
        Zombie* zombie = nullptr;
        for (GameObject* o = other; o && !zombie; o = o->parent())
            zombie = o->GetComponent<Zombie>();
        if (zombie) {
            ++ZombieSpawner::Instance->stats.hits;
            zombie->DecreaseHealth(damage, gameObject()->position(), collision.collider);
            // Empty until the shooter's hand-over 0.02 seconds after launch; an earlier hit shows
            // no particles.
            if (ParticleSystem* hit = hitParticle.get())
                hit->PlayCopyAt(collision.contactCount > 0 ? collision.contacts[0] : gameObject()->position(),
                                0);
            const std::string stem = timeToDestroy != 0.0f ? "Hit" : "bullet_impact_body_flesh_0";
            PlaySFX(stem + std::to_string(scene().random.Range(1, 3)));
            zombie->Hit();
            LowerHealthBar(*zombie, damage);
            GameKernel::Instance->events.zombieHit.Invoke(zombie->gameObject());
        }
        gameObject()->layer = SpentLayer;
    }
    // From the first contact on, FixedUpdate no longer turns the picture along the velocity.
    if (rotationInMovementDirection) rotationInMovementDirection = false;
    if (tag == "Floor" && !alreadyTouchedZombie) {
        // The same flag as for a hit: bouncing off the floor into a zombie does no damage.
        alreadyTouchedZombie = true;
        gameObject()->layer = SpentLayer;
    }
    if (tag == "ZombieTutorial" && !alreadyTouchedZombie) {
        alreadyTouchedZombie = true;
        // The tutorial zombie's script: on the part touched (our figures carry their collider on
        // the root), then on its parent and at most ten further ancestors.
        TutorialZombie* zombie = nullptr;
        GameObject* o = other;
        for (int level = 0; o && !zombie && level <= 11; ++level, o = o->parent())
            zombie = o->GetComponent<TutorialZombie>();
        if (zombie) {
            zombie->DecreaseHealth(damage, gameObject()->position(), collision.collider);
            zombie->Hit();
            GameKernel::Instance->events.zombieHit.Invoke(zombie->gameObject());
        }
        gameObject()->layer = SpentLayer;
    }
}

void Projectile::OnDisable() {
    PlaySFX(soundOnDestroy);
}

void Projectile::ChangeSortingLayer() {
    if (auto* sprite = gameObject()->GetComponent<SpriteRenderer>())
        sprite->sortingLayer = SortingLayers::Id("Units");
}

Routine Projectile::StartFade(float t) {
    co_await Wait(t);
    scene().tweens.ColorTo(gameObject(), {1, 1, 1, 0}, 1.0f);
}
} // namespace mf
