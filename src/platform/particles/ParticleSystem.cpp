/*
 * Emits, moves and recycles sprite particles, and replays the whole effect elsewhere through
 * pooled copies. Update advances the emission clock, passes the number due to Emit, then ages and
 * moves the live particles. These fill the front of particles_, up to alive_, and the idle ones
 * behind them keep their objects for reuse. Positions and velocities are in the local space of a
 * container object, so world sizes are divided by its scale. PlayCopyAt hands out an inactive copy
 * or makes a new one, and a copy deactivates itself once it has played out.
 */
#include "platform/particles/ParticleSystem.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

namespace mf {
namespace {
constexpr float Gravity = 9.81f;

// Turns counter-clockwise with y up: {1, 0} by 90 degrees gives {0, 1}.
Vec2 Rotate(Vec2 v, float degrees) {
    const float r = degrees * Pi / 180.0f;
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Converts a world length to the container's local one, axis by axis: 4 under a scale of 2 becomes
// 2. An axis scaled to 0 keeps its value instead of dividing by zero.
Vec2 SafeDivide(Vec2 v, Vec2 s) {
    return {s.x != 0 ? v.x / s.x : v.x, s.y != 0 ? v.y / s.y : v.y};
}
} // namespace

// May empty the pool, so call it before relying on alive_ or on an index into particles_.
GameObject* ParticleSystem::Container() {
    if (!container_) {
        // The pool went with its objects (or was never made): start it again.
        particles_.clear();
        alive_ = 0;
        container_ = Ref<GameObject>(scene().CreateObject("Particles", gameObject()));
    }
    return container_.get();
}

// Restarts the clock but leaves particles that are still flying alone.
void ParticleSystem::Play() {
    emitting_ = true;
    time_ = 0;
    lastTime_ = -1e-6f; // so bursts at 0 go off in the first update
    emitCarry_ = 0;
}

// Without clear, emission ends and the live particles play out their lives.
void ParticleSystem::Stop(bool clear) {
    emitting_ = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() {
    while (alive_ > 0)
        Kill(alive_ - 1);
}

// Swaps the particle with the last live one, so no gap forms. With 5 alive, killing 1 puts number
// 4 in its place and leaves the dead one at index 4, first in line for reuse. A loop must
// therefore look at index i again after the call.
void ParticleSystem::Kill(size_t i) {
    if (i >= alive_) return;
    if (GameObject* o = particles_[i].obj.get()) o->SetActive(false);
    std::swap(particles_[i], particles_[alive_ - 1]);
    --alive_;
}

void ParticleSystem::Emit(int count) {
    const ParticleSettings& s = settings;
    GameObject* box = Container();
    const Vec2 scale = box->lossyScale();
    Random& rnd = scene().random;
    for (int n = 0; n < count; ++n) {
        // No idle particle is left, so the pool has to grow. At maxParticles the rest of the count
        // is dropped, not postponed.
        if (alive_ == particles_.size()) {
            if (int(particles_.size()) >= s.maxParticles) return;
            Particle p;
            GameObject* o = scene().CreateObject("Particle", box);
            p.sprite = o->AddComponent<SpriteRenderer>(s.sprite, s.sortingLayer, s.orderInLayer);
            o->SetActive(false);
            p.obj = Ref<GameObject>(o);
            particles_.push_back(std::move(p));
        }
        // Taken only after the push_back above, which may move the whole vector.
        Particle& p = particles_[alive_++];
        // The spread is centred on the direction: 90 with a spread of 30 gives angles from 75 to
        // 105.
        const float angle = s.direction + rnd.Range(-0.5f, 0.5f) * s.spread;
        const float speed = rnd.Range(std::min(s.speedMin, s.speedMax), std::max(s.speedMin, s.speedMax));
        p.velocity = SafeDivide(Rotate({1, 0}, angle) * speed, scale);
        p.position = {0, 0};
        if (s.radius > 0) {
            // The square root spreads the starts evenly over the disc. Half the radius covers a
            // quarter of the area, and a value of 0.25 gives just that half; without the root they
            // would crowd at the centre.
            const float r = s.radius * std::sqrt(rnd.Value()), a = rnd.Range(0.0f, 360.0f);
            p.position = SafeDivide(Rotate({r, 0}, a), scale);
        }
        p.age = 0;
        // The lower bound keeps Update from dividing the age by zero.
        p.life = std::max(
            rnd.Range(std::min(s.lifetimeMin, s.lifetimeMax), std::max(s.lifetimeMin, s.lifetimeMax)), 1e-3f);
        if (GameObject* o = p.obj.get()) {
            if (SpriteRenderer* sr = p.sprite.get()) {
                sr->sprite = s.sprite; // settings may change between plays
                sr->sortingLayer = s.sortingLayer;
                sr->orderInLayer = s.orderInLayer;
                sr->color = s.startColor;
            }
            o->localPosition = p.position;
            o->localScale = SafeDivide(Vec2{s.startSize, s.startSize}, scale);
            o->SetActive(true);
        }
    }
}

void ParticleSystem::Update() {
    const float dt = scene().time.deltaTime;
    const ParticleSettings& s = settings;
    if (emitting_) {
        time_ += dt;
        // The fraction is carried over, so slow rates work at any frame rate: rate 10 with dt 0.25
        // is 2.5, which emits 2 and keeps 0.5, and the next frame reaches 3.
        emitCarry_ += std::max(s.rate, 0.0f) * dt;
        const int n = int(emitCarry_);
        emitCarry_ -= float(n);
        int burst = 0;
        // The window leaves out its start and includes its end, so a burst falling exactly on a
        // frame's time goes off in that frame and not again in the next.
        for (const ParticleBurst& b : s.bursts)
            if (b.time > lastTime_ && b.time <= time_) burst += b.count;
        Emit(n + burst);
        lastTime_ = time_;
        if (time_ >= s.duration) {
            // A duration of 0 can't loop, as fmod by zero gives no number.
            if (s.looping && s.duration > 0) {
                // Keeps the overshoot: 2.1 with a duration of 2 goes on at 0.1. Since lastTime_
                // goes back before 0, a burst at 0.05 still goes off in the next update.
                time_ = std::fmod(time_, s.duration);
                lastTime_ = -1e-6f;
            } else {
                emitting_ = false;
            }
        }
    }

    if (alive_ > 0) {
        GameObject* box = Container();
        const Vec2 scale = box->lossyScale();
        // Gravity pulls down on screen whichever way the emitter is turned. An emitter is
        // seldom turned or scaled while it plays: the last answer is kept for as long as the
        // numbers it came from.
        const float turn = box->rotation();
        if (!gravityKnown_ || turn != gravityTurn_ || scale != gravityScale_ ||
            s.gravity != gravityStrength_) {
            // The container is turned with the emitter, so the pull is turned back by the same
            // angle. At 90 degrees, world down becomes local {-1, 0}.
            gravity_ = SafeDivide(Rotate({0, -Gravity * s.gravity}, -turn), scale);
            gravityTurn_ = turn;
            gravityScale_ = scale;
            gravityStrength_ = s.gravity;
            gravityKnown_ = true;
        }
        const Vec2 g = gravity_;
        // The index moves on only for a survivor, because Kill puts another particle in slot i
        // that still needs its step.
        for (size_t i = 0; i < alive_;) {
            Particle& p = particles_[i];
            p.age += dt;
            GameObject* o = p.obj.get();
            if (p.age >= p.life || !o) {
                Kill(i);
                continue;
            }
            p.velocity += g * dt;
            p.position += p.velocity * dt;
            // Stays below 1, as a particle whose age has reached its life was removed above.
            const float t = p.age / p.life;
            const float size = Lerp(s.startSize, s.endSize, t);
            o->localPosition = p.position;
            o->localScale = SafeDivide(Vec2{size, size}, scale);
            if (SpriteRenderer* sr = p.sprite.get()) sr->color = Color::Lerp(s.startColor, s.endColor, t);
            ++i;
        }
    }

    // A copy that has played out goes back to its emitter's pool.
    if (isCopy_ && !IsAlive()) gameObject()->SetActive(false);
}

void ParticleSystem::OnEnable() {
    if (settings.playOnEnable) Play();
}

void ParticleSystem::OnDisable() {
    emitting_ = false;
    Clear();
}

// Copies are created without this object as parent, so they have to be destroyed explicitly.
void ParticleSystem::OnDestroy() {
    for (auto& c : copies_)
        if (ParticleSystem* copy = c.get()) scene().Destroy(copy->gameObject());
    copies_.clear();
}

// Drops references to copies that are gone, then reuses the first inactive one, so the pool grows
// only when all copies are busy.
ParticleSystem* ParticleSystem::PlayCopyAt(Vec2 worldPosition, float rotationDegrees) {
    ParticleSystem* copy = nullptr;
    copies_.erase(
        std::remove_if(copies_.begin(), copies_.end(), [](const Ref<ParticleSystem>& r) { return !r; }),
        copies_.end());
    for (auto& c : copies_)
        if (!c->gameObject()->activeSelf() && !c->gameObject()->IsDestroyed()) {
            copy = c.get();
            break;
        }
    if (!copy) {
        GameObject* o = scene().CreateObject(gameObject()->name + " (copy)");
        // Inactive while it is set up, so the copy has its flag, settings and place before it is
        // switched on.
        o->SetActive(false);
        copy = o->AddComponent<ParticleSystem>();
        copy->isCopy_ = true;
        copies_.push_back(Ref<ParticleSystem>(copy));
    }
    // Copied on each play, so a reused copy follows changes made to this emitter since.
    copy->settings = settings;
    GameObject* o = copy->gameObject();
    o->layer = gameObject()->layer;
    // The copy has no parent, so the emitter's world scale becomes its local scale.
    o->localScale = gameObject()->lossyScale();
    o->SetPosition(worldPosition);
    o->SetRotation(rotationDegrees);
    o->SetActive(true);
    // Starts the copy even when playOnEnable is off; if enabling it already did, this only resets
    // the clock.
    copy->Play();
    return copy;
}

size_t ParticleSystem::CopyCount() const {
    return size_t(
        std::count_if(copies_.begin(), copies_.end(), [](const Ref<ParticleSystem>& r) { return bool(r); }));
}

// Counts the copies that are switched off and so free for the next PlayCopyAt.
size_t ParticleSystem::IdleCopyCount() const {
    return size_t(std::count_if(copies_.begin(), copies_.end(), [](const Ref<ParticleSystem>& r) {
        return r && !r->gameObject()->activeSelf();
    }));
}
} // namespace mf
