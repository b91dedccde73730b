#pragma once
// A thrown projectile: it flies on a ballistic arc, hurts the first zombie it touches (once), then
// lies on the ground, fades and goes. One that lands first hurts nobody.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <algorithm>
#include <string>

namespace mf {
class ParticleSystem;
class Rigidbody2D;

class Projectile : public Component {
  public:
    static constexpr int FlyingLayer = 8;
    static constexpr int SpentLayer = 11;
    static constexpr float Radius = 0.14f; // world units
    // The thinnest thing a projectile hits: a zombie's body is 0.495 world units wide, the floor
    // 0.5 thick.
    static constexpr float ThinnestTarget = 0.49f;
    // A throw fast enough, at its launch or where it lands, to pass through the thinnest target
    // within one physics step of that length: only such a throw needs continuous collision.
    static bool CanTunnel(Vec2 launch, Vec2 landing, float step) {
        return std::max(launch.Length(), landing.Length()) * step > 2 * Radius + ThinnestTarget;
    }

    float damage = 0.0f;
    bool randomRotation = false;
    float randomRotationForce = 0.0f;
    bool rotationInMovementDirection = false;
    Ref<Rigidbody2D> rb;
    bool alreadyTouchedZombie = false;
    float timeToDestroy = 2.0f;
    Ref<ParticleSystem> hitParticle;
    std::string sound;
    std::string soundOnDestroy;

    // Puts the picture in front of the house, among the units and zombies.
    void ChangeSortingLayer();
    Routine StartFade(float t);

    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;
    void OnDisable() override;
};
} // namespace mf
