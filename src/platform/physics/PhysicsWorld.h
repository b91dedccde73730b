#pragma once
// The 2D physics of a scene, over Box2D: gravity, the 32-layer collision matrix, the step that
// keeps bodies and transforms in step both ways, contact callbacks and point queries.
//
// Add it at scene set-up (scene.AddSystem), or reach it with PhysicsWorld::Of(scene), which
// makes one on first use. Rigidbody2D, the colliders and HingeJoint2D register themselves.
// Each fixed step: bodies follow transforms moved by game code or tweens, Box2D steps, dynamic
// bodies write their pose back, then queued contacts go to OnCollisionEnter2D.
#include "platform/core/Math.h"
#include "platform/core/Scene.h"

#include <cstdint>
#include <memory>
#include <vector>

class b2World;

namespace mf {
class Collider2D;
class Rigidbody2D;
class HingeJoint2D;
struct PhysicsBody;

class PhysicsWorld final : public SceneSystem {
  public:
    static constexpr int LayerCount = 32;

    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The scene's world; made (with default settings) if the scene has none yet.
    static PhysicsWorld& Of(Scene& scene);

    void SetGravity(Vec2 gravity);
    Vec2 gravity() const;

    // Switched-off pairs never collide; the matrix is symmetric.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;

    // Bodies made on a layer kept apart step in a world of their own, which holds a copy of
    // every static body: they meet static bodies (of layers the matrix lets them meet) and each
    // other, never a moving body of the main world. For layers whose bodies only ever land on
    // the floor (corpses falling), so that a pile of them never costs the living crowd the
    // search for pairs the matrix would reject anyway. A body that later moves onto a layer not
    // kept apart goes back to the main world; one that moves onto a kept-apart layer stays
    // where it is (the matrix still filters it).
    void KeepLayerApart(int layer, bool apart = true);
    bool IsLayerKeptApart(int layer) const;

    // Every enabled collider (static ones and triggers too) under the world point, in the order
    // the colliders were made. layerMask: bit n set = layer n counts.
    std::vector<Collider2D*> OverlapPointAll(Vec2 worldPoint, uint32_t layerMask = ~0u);
    Collider2D* OverlapPoint(Vec2 worldPoint, uint32_t layerMask = ~0u);

    int velocityIterations = 8;
    int positionIterations = 3;

    size_t BodyCount() const;
    size_t JointCount() const;
    // Wall seconds spent in the solver's steps (bodies synced in and out included, contact
    // callbacks not) since the world was made: what benchmarks split a frame's cost by.
    double SecondsStepping() const { return secondsStepping_; }
    // Of those, the seconds inside Box2D's own step alone: the bare physics library's share,
    // what the game's frame is held against.
    double SecondsInBox2D() const { return secondsInBox2D_; }
    // The Box2D world underneath, for the benches that step it bare as the limit of a frame.
    b2World& Box2DWorld();
    // The world of the layers kept apart, or null while none is: stepped with the same dt,
    // right after the main one.
    b2World* ApartBox2DWorld();

    // ---- SceneSystem ----
    void FixedStep(Scene& scene, float dt) override;
    void OnObjectDestroyed(GameObject* obj) override;

  private:
    double secondsStepping_ = 0;
    double secondsInBox2D_ = 0;
    friend class Rigidbody2D;
    friend class Collider2D;
    friend class HingeJoint2D;
    struct Impl;

    // Called by the components as they set up, change, switch on and off or go away.
    void Attach(Rigidbody2D* rb);
    void Detach(Rigidbody2D* rb);
    void Attach(Collider2D* c);
    void Detach(Collider2D* c);
    void MarkDirty(GameObject* obj);
    // Makes or updates the body of this record now (never during a Box2D step).
    void Ensure(PhysicsBody* body);
    void AttachJoint(HingeJoint2D* j);
    void DetachJoint(HingeJoint2D* j);

    std::unique_ptr<Impl> impl_;
};
} // namespace mf
