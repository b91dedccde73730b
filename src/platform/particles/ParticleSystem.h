#pragma once
// A small pooled emitter: particles are sprite objects under one child ("Particles"), made as
// they are first needed and then reused, so a warm emitter allocates nothing per particle.
// Particles live in the emitter's frame; settings are in world units. Hiding the object
// (SetActive(false)) clears it; showing it plays again when playOnEnable is set.
//
//   auto* ps = obj->AddComponent<ParticleSystem>();
//   ps->settings.sprite = "coin";
//   ps->settings.bursts = {{0, 12}};
//   ps->PlayCopyAt(hitPoint, 0); // a pooled copy that plays there and returns when done
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <string>
#include <vector>

namespace mf {
class SpriteRenderer;

struct ParticleBurst {
    float time; // seconds into the cycle
    int count;
};

struct ParticleSettings {
    float duration = 1; // one emission cycle, seconds
    bool looping = false;
    bool playOnEnable = false;
    float rate = 10; // particles per second while emitting
    std::vector<ParticleBurst> bursts;
    float lifetimeMin = 1, lifetimeMax = 1;
    float speedMin = 1, speedMax = 2; // world units per second
    float direction = 90;             // degrees in the emitter's frame; 90 is up
    float spread = 30;                // width of the cone around the direction, degrees
    float radius = 0;                 // particles start anywhere within this circle
    float gravity = 0;                // times the physics gravity (9.81 down)
    float startSize = 1, endSize = 1; // the sprite's scale
    Color startColor = Color::White(), endColor = Color::White();
    std::string sprite;
    int sortingLayer = 0, orderInLayer = 0;
    int maxParticles = 50;
};

class ParticleSystem : public Component {
  public:
    ParticleSettings settings;

    void Play();                   // from the start of a cycle
    void Stop(bool clear = false); // no more emission; the living particles finish unless cleared
    void Clear();
    void Emit(int count);
    bool isEmitting() const { return emitting_; }
    bool IsAlive() const { return emitting_ || alive_ > 0; } // emitting or particles left
    int particleCount() const { return int(alive_); }
    size_t pooledObjects() const { return particles_.size(); }

    // Plays a copy of this emitter at a world position and rotation. Copies are kept by this
    // emitter and hide themselves when done, to be used again.
    ParticleSystem* PlayCopyAt(Vec2 worldPosition, float rotationDegrees);
    size_t CopyCount() const;
    size_t IdleCopyCount() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

  private:
    struct Particle {
        Ref<GameObject> obj;
        Ref<SpriteRenderer> sprite; // obj's, kept so that no frame has to look it up
        Vec2 position, velocity;    // the emitter's local units
        float age = 0, life = 1;
    };
    GameObject* Container();
    void Kill(size_t i);

    std::vector<Particle> particles_; // living ones first: [0, alive_)
    size_t alive_ = 0;
    Ref<GameObject> container_;
    bool emitting_ = false;
    float time_ = 0, lastTime_ = 0, emitCarry_ = 0;
    bool isCopy_ = false;
    std::vector<Ref<ParticleSystem>> copies_;
    // Gravity in the emitter's frame, kept for the turn and scale it was worked out for.
    float gravityTurn_ = 0;
    Vec2 gravityScale_{0, 0};
    float gravityStrength_ = 0;
    Vec2 gravity_{0, 0};
    bool gravityKnown_ = false;
};
} // namespace mf
