#include "platform/physics/PhysicsWorld.h"

#include "platform/Log.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <unordered_map>
#include <utility>

namespace mf {
b2Vec2 ToB2(Vec2 v) {
    return {v.x, v.y};
}
Vec2 FromB2(const b2Vec2& v) {
    return {v.x, v.y};
}

namespace {
constexpr float PositionEpsilon = 1e-4f; // world units: far below a pixel
constexpr float RotationEpsilon = 1e-3f; // degrees

Collider2D* ColliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

b2BodyType ToB2(BodyType t) {
    switch (t) {
    case BodyType::Dynamic:
        return b2_dynamicBody;
    case BodyType::Kinematic:
        return b2_kinematicBody;
    case BodyType::Static:
        break;
    }
    return b2_staticBody;
}

// Counts the ancestors: 0 for an object without a parent, 2 for a grandchild.
int DepthOf(const GameObject* o) {
    int d = 0;
    for (const GameObject* p = o->parent(); p; p = p->parent())
        ++d;
    return d;
}

bool ValidLayer(int layer) {
    return layer >= 0 && layer < PhysicsWorld::LayerCount;
}

// A fixture's filter data carries its collider's layer and collision group, so that the pair
// filter, asked for every pair the broad phase finds, reads nothing but the two fixtures. Box2D
// itself never reads these fields (the world's filter is ours): categoryBits holds the layer and
// the two other fields the group's 32 bits.
b2Filter FilterFor(int layer, int group) {
    b2Filter f;
    // A layer out of range becomes 0xffff, which ShouldCollide finds to be past kLayerCount, so
    // the ignore matrix does not apply to it.
    f.categoryBits = uint16_t(ValidLayer(layer) ? layer : 0xffff);
    // Group -2 is 0xfffffffe: 0xffff goes to maskBits, and 0xfffe is kept in groupIndex as -2.
    const auto bits = uint32_t(group);
    f.maskBits = uint16_t(bits >> 16);
    f.groupIndex = int16_t(uint16_t(bits & 0xffffu));
    return f;
}

int GroupOf(const b2Filter& f) {
    // The inner cast stops sign extension. Group 65534 is kept as maskBits 0 and groupIndex -2,
    // and without the cast it would come back as -2.
    return int((uint32_t(f.maskBits) << 16) | uint32_t(uint16_t(f.groupIndex)));
}
} // namespace

struct PhysicsWorld::Impl final : b2ContactListener, b2ContactFilter, b2DestructionListener {
    // One touch, kept until the step is over. It holds Refs because a callback for an earlier
    // event may destroy either collider.
    struct ContactEvent {
        Ref<Collider2D> a, b;
        std::array<Vec2, 2> points{};
        int count = 0;
        Vec2 relativeVelocity{0, 0}; // b's velocity minus a's
    };
    // The velocity a kinematic body had before PullTransforms lent it the speed of a sweep.
    struct KinematicRestore {
        PhysicsBody* body;
        b2Vec2 velocity;
        float angularVelocity;
    };

    Scene& scene;
    b2World world{b2Vec2(0, -9.81f)};
    b2Body* ground = nullptr; // the other end of joints pinned to the world
    // The layers kept apart and their world (made when the first layer is kept apart), with its
    // own end for pinned joints.
    uint32_t apartLayers = 0;
    std::unique_ptr<b2World> apart;
    b2Body* apartGround = nullptr;
    std::unordered_map<const GameObject*, std::unique_ptr<PhysicsBody>> byObject;
    std::vector<PhysicsBody*> bodies; // in the order they were made
    std::vector<Ref<HingeJoint2D>> pendingJoints;
    size_t jointCount = 0;
    uint32_t ignore[LayerCount] = {};
    uint64_t nextSeq = 1;
    std::map<std::pair<const Collider2D*, const Collider2D*>, int> touching;
    std::vector<ContactEvent> events, dispatching;
    std::vector<PhysicsBody*> writeBack;
    std::vector<size_t> depthCount; // scratch of the write-back's sort
    std::vector<KinematicRestore> restores;
    std::vector<ColliderShape> shapes;
    bool stepping = false;
    bool sweeping = false;      // a body asking for continuous collision takes part in this step
    bool sweepingApart = false; // the same, in the world of the layers kept apart

    explicit Impl(Scene& s) : scene(s) { ground = Listen(world); }

    // Our callbacks on a world; returns its end for pinned joints.
    b2Body* Listen(b2World& w) {
        w.SetContactListener(this);
        w.SetContactFilter(this);
        w.SetDestructionListener(this);
        b2BodyDef def;
        return w.CreateBody(&def);
    }

    bool Apart(int layer) const { return ValidLayer(layer) && (apartLayers & (1u << layer)) != 0; }
    bool InApart(const b2Body* b) const { return apart && b && b->GetWorld() == apart.get(); }
    // Where a moving body made now belongs; static bodies live in the main world (with a copy in
    // the other).
    b2World& HomeOf(const PhysicsBody* r, b2BodyType type) {
        return apart && type != b2_staticBody && Apart(r->obj->layer) ? *apart : world;
    }

    static std::pair<const Collider2D*, const Collider2D*> Key(const Collider2D* a, const Collider2D* b) {
        // Ordered by address, so the pair has one key whichever fixture Box2D names first.
        return a < b ? std::make_pair(a, b) : std::make_pair(b, a);
    }

    // ---- Box2D callbacks: only note things down, never call game code from inside a step ----
    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        if (!ColliderOf(fa) || !ColliderOf(fb)) return true;
        const b2Filter& a = fa->GetFilterData();
        const b2Filter& b = fb->GetFilterData();
        const int group = GroupOf(a);
        if (group != 0 && group == GroupOf(b)) return false;
        const unsigned la = a.categoryBits, lb = b.categoryBits; // 0xffff: not a layer
        if (la < LayerCount && lb < LayerCount && (ignore[la] & (1u << lb))) return false;
        return true;
    }

    void BeginContact(b2Contact* c) override {
        b2Fixture* fa = c->GetFixtureA();
        b2Fixture* fb = c->GetFixtureB();
        if (fa->IsSensor() || fb->IsSensor()) return;
        Collider2D* a = ColliderOf(fa);
        Collider2D* b = ColliderOf(fb);
        if (!a || !b) return;
        // A collider cut into several pieces touches once, however many pieces meet.
        if (touching[Key(a, b)]++ > 0) return;
        ContactEvent e;
        e.a = Ref<Collider2D>(a);
        e.b = Ref<Collider2D>(b);
        b2WorldManifold wm;
        c->GetWorldManifold(&wm);
        e.count = std::min(c->GetManifold()->pointCount, 2);
        for (int i = 0; i < e.count; ++i)
            e.points[size_t(i)] = FromB2(wm.points[i]);
        // Without a contact point, the speed is measured at the first body's centre of mass.
        const b2Vec2 at = e.count > 0 ? wm.points[0] : fa->GetBody()->GetWorldCenter();
        e.relativeVelocity = FromB2(fb->GetBody()->GetLinearVelocityFromWorldPoint(at) -
                                    fa->GetBody()->GetLinearVelocityFromWorldPoint(at));
        events.push_back(std::move(e));
    }

    void EndContact(b2Contact* c) override {
        b2Fixture* fa = c->GetFixtureA();
        b2Fixture* fb = c->GetFixtureB();
        if (fa->IsSensor() || fb->IsSensor()) return;
        // With two pieces touching the count is 2, and the first to part leaves 1, so the
        // colliders still count as touching and no new enter event follows when that piece
        // returns. Using find avoids making an entry for a pair that was not counted.
        auto it = touching.find(Key(ColliderOf(fa), ColliderOf(fb)));
        if (it != touching.end() && --it->second <= 0) touching.erase(it);
    }

    void SayGoodbye(b2Joint* joint) override {
        // A body went and took the joint with it; the component may connect again later.
        auto* h = reinterpret_cast<HingeJoint2D*>(joint->GetUserData().pointer);
        if (!h) return;
        h->joint_ = nullptr;
        --jointCount;
        // ConnectJoints later drops it if the component is gone or disabled, so it can be queued
        // without a check here.
        pendingJoints.push_back(Ref<HingeJoint2D>(h));
    }
    void SayGoodbye(b2Fixture*) override {}

    // ---- records ----
    PhysicsBody* Acquire(GameObject* o) {
        // One record per object, shared by its rigidbody and colliders. The Box2D body is not made
        // here but in Ensure.
        auto& slot = byObject[o];
        if (!slot) {
            slot = std::make_unique<PhysicsBody>();
            slot->obj = o;
            slot->seq = nextSeq++;
            bodies.push_back(slot.get());
        }
        slot->dirty = true;
        return slot.get();
    }

    void Release(PhysicsBody* r) {
        if (r->body) r->body->GetWorld()->DestroyBody(r->body);
        r->body = nullptr;
        DropMirror(r);
        if (r->rb) r->rb->body_ = nullptr;
        for (Collider2D* c : r->colliders)
            c->body_ = nullptr;
        bodies.erase(std::remove(bodies.begin(), bodies.end(), r), bodies.end());
        byObject.erase(r->obj);
    }

    // Gives a dynamic body the rigidbody's mass while the shapes decide its centre and how the
    // mass is spread. If the densities add up to 6 and mass_ is 3, the inertia is halved. Get and
    // SetMassData both take inertia about the body's origin, so a plain ratio is right even with
    // an offset centre.
    void ApplyMass(PhysicsBody* r) {
        Rigidbody2D* rb = r->rb;
        if (!rb || !r->body || r->body->GetType() != b2_dynamicBody) return;
        r->body->ResetMassData();
        b2MassData md;
        r->body->GetMassData(&md);
        const float mass = std::max(rb->mass_, 1e-4f);
        if (md.mass > 0) {
            md.I *= mass / md.mass;
        } else {
            // The shapes gave no mass to scale, so a small inertia in proportion to the mass lets
            // the body still turn.
            md.center.SetZero();
            md.I = mass * 0.05f;
        }
        md.mass = mass;
        r->body->SetMassData(&md);
    }

    void BuildFixtures(PhysicsBody* r) {
        const Vec2 scale = r->obj->lossyScale();
        r->lastScale = scale;
        r->lastLayer = r->obj->layer;
        BuildFixturesOn(r, r->body, scale);
        if (r->mirror) BuildFixturesOn(r, r->mirror, scale);
        ApplyMass(r);
    }

    void BuildFixturesOn(PhysicsBody* r, b2Body* body, Vec2 scale) {
        for (b2Fixture* f = body->GetFixtureList(); f;) {
            b2Fixture* next = f->GetNext();
            body->DestroyFixture(f);
            f = next;
        }
        for (Collider2D* c : r->colliders) {
            c->builtKey_ = c->ShapeKey();
            if (!c->enabled()) continue;
            shapes.clear();
            c->BuildShapes(scale, shapes);
            for (const ColliderShape& s : shapes) {
                b2FixtureDef def;
                b2CircleShape circle;
                b2PolygonShape polygon;
                if (s.circle) {
                    circle.m_p = ToB2(s.center);
                    circle.m_radius = s.radius;
                    def.shape = &circle;
                } else {
                    b2Vec2 pts[b2_maxPolygonVertices];
                    const int n = std::min<int>(int(s.points.size()), b2_maxPolygonVertices);
                    for (int i = 0; i < n; ++i)
                        pts[i] = ToB2(s.points[size_t(i)]);
                    polygon.Set(pts, n);
                    def.shape = &polygon;
                }
                def.density = std::max(c->density, 0.0f);
                def.friction = c->friction;
                def.restitution = c->bounciness;
                def.isSensor = c->isTrigger;
                def.filter = FilterFor(r->lastLayer, c->collisionGroup);
                def.userData.pointer = reinterpret_cast<uintptr_t>(c);
                body->CreateFixture(&def);
            }
        }
    }

    void DropMirror(PhysicsBody* r) {
        if (r->mirror) apart->DestroyBody(r->mirror);
        r->mirror = nullptr;
    }

    // A static body gets its copy in the other world; one that stopped being static loses it.
    // The copy follows the body's pose, fixtures and switch.
    void KeepMirror(PhysicsBody* r) {
        if (!apart || !r->body || r->body->GetType() != b2_staticBody) {
            if (r->mirror) DropMirror(r);
            return;
        }
        if (!r->mirror) {
            b2BodyDef def;
            def.type = b2_staticBody;
            def.position = r->body->GetPosition();
            def.angle = r->body->GetAngle();
            def.userData.pointer = reinterpret_cast<uintptr_t>(r);
            r->mirror = apart->CreateBody(&def);
            BuildFixturesOn(r, r->mirror, r->lastScale);
        }
        if (r->mirror->IsEnabled() != r->body->IsEnabled()) r->mirror->SetEnabled(r->body->IsEnabled());
    }

    // The body is made again in the other world with all its motion; its joints go with the old
    // one and connect again before the next step.
    void MoveTo(PhysicsBody* r, b2World& to) {
        b2Body* old = r->body;
        b2BodyDef def;
        def.type = old->GetType();
        def.position = old->GetPosition();
        def.angle = old->GetAngle();
        def.linearVelocity = old->GetLinearVelocity();
        def.angularVelocity = old->GetAngularVelocity();
        def.linearDamping = old->GetLinearDamping();
        def.angularDamping = old->GetAngularDamping();
        def.gravityScale = old->GetGravityScale();
        def.fixedRotation = old->IsFixedRotation();
        def.bullet = old->IsBullet();
        def.awake = old->IsAwake();
        def.enabled = old->IsEnabled();
        def.userData.pointer = reinterpret_cast<uintptr_t>(r);
        r->body = to.CreateBody(&def);
        BuildFixtures(r);
        old->GetWorld()->DestroyBody(old);
    }

    void Ensure(PhysicsBody* r) {
        if (!r->dirty || stepping) return;
        r->dirty = false;
        GameObject* o = r->obj;
        Rigidbody2D* rb = r->rb;
        bool anyCollider = false;
        for (Collider2D* c : r->colliders)
            anyCollider = anyCollider || c->enabled();
        const bool on = o->activeInHierarchy() && !o->IsDestroyed() && (rb ? rb->enabled() : anyCollider);
        const b2BodyType type = rb ? ToB2(rb->type_) : b2_staticBody;
        if (!r->body) {
            b2BodyDef def;
            def.type = type;
            def.position = ToB2(o->position());
            def.angle = o->rotation() * DegToRad;
            def.userData.pointer = reinterpret_cast<uintptr_t>(r);
            if (rb) {
                def.linearVelocity = ToB2(rb->velocity_);
                def.angularVelocity = rb->angularVelocity_ * DegToRad;
                def.gravityScale = rb->gravityScale_;
                def.linearDamping = rb->linearDrag_;
                def.angularDamping = rb->angularDrag_;
                def.fixedRotation = rb->freezeRotation_;
                def.bullet = rb->continuous_;
            }
            r->body = HomeOf(r, type).CreateBody(&def);
            r->lastPosition = o->position();
            r->lastRotation = o->rotation();
        } else if (r->body->GetType() != type) {
            r->body->SetType(type);
            if (type == b2_staticBody && InApart(r->body)) MoveTo(r, world);
        }
        BuildFixtures(r);
        if (r->body->IsEnabled() != on) r->body->SetEnabled(on);
        KeepMirror(r);
    }

    void Flush() {
        for (size_t i = 0; i < bodies.size(); ++i)
            Ensure(bodies[i]);
    }

    void ConnectJoints() {
        if (pendingJoints.empty()) return;
        auto pending = std::move(pendingJoints);
        pendingJoints.clear();
        for (auto& ref : pending) {
            HingeJoint2D* h = ref.get();
            if (!h || h->joint_ || !h->isActiveAndEnabled()) continue;
            auto* own = h->gameObject()->GetComponent<Rigidbody2D>();
            PhysicsBody* a = own ? own->body_ : nullptr;
            PhysicsBody* b = nullptr;
            if (h->connectedBody) {
                b = h->connectedBody->body_;
                if (!b) {
                    pendingJoints.push_back(ref);
                    continue;
                }
                Ensure(b);
            }
            if (!a) {
                pendingJoints.push_back(ref);
                continue;
            }
            Ensure(a);
            if (!a->body || (b && !b->body)) {
                pendingJoints.push_back(ref);
                continue;
            }
            // Joined bodies share a world: a pair split between the two steps in the main one.
            if (b && a->body->GetWorld() != b->body->GetWorld()) {
                if (InApart(a->body)) MoveTo(a, world);
                if (InApart(b->body)) MoveTo(b, world);
            }
            b2World& home = *a->body->GetWorld();
            b2RevoluteJointDef def;
            def.Initialize(b ? b->body : (&home == &world ? ground : apartGround), a->body,
                           ToB2(h->gameObject()->TransformPoint(h->anchor)));
            def.enableLimit = h->useLimits;
            def.lowerAngle = std::min(h->lowerAngle, h->upperAngle) * DegToRad;
            def.upperAngle = std::max(h->lowerAngle, h->upperAngle) * DegToRad;
            def.collideConnected = h->enableCollision;
            def.userData.pointer = reinterpret_cast<uintptr_t>(h);
            h->joint_ = home.CreateJoint(&def);
            ++jointCount;
        }
    }

    // A kinematic body with no motion of its own, no contact (kinematic bodies meet only dynamic
    // ones, and Box2D keeps a contact for every pair whose boxes come near) and no joint.
    static bool Alone(const b2Body* b) {
        const b2Vec2 v = b->GetLinearVelocity();
        return v.x == 0 && v.y == 0 && b->GetAngularVelocity() == 0 && !b->GetContactList() &&
               !b->GetJointList();
    }

    // The velocity the solver integrates for a step of dt: it caps the distance of one step.
    static b2Vec2 Limited(float dt, b2Vec2 v) {
        // With a cap of 2 units per step, a speed of 200 at dt 0.02 would cover 4, so it is halved
        // to 100.
        const b2Vec2 translation = dt * v;
        if (b2Dot(translation, translation) > b2_maxTranslationSquared)
            v *= b2_maxTranslation / translation.Length();
        return v;
    }

    // Bodies follow what game code and tweens did to their transforms since the last step.
    void PullTransforms(float dt) {
        restores.clear();
        sweeping = sweepingApart = false;
        for (PhysicsBody* r : bodies) {
            if (!r->body || !r->body->IsEnabled()) continue;
            GameObject* o = r->obj;
            if (o->layer != r->lastLayer) {
                r->lastLayer = o->layer;
                // Refilters too: pairs already touching are checked again at this step.
                for (b2Body* b : {r->body, r->mirror})
                    if (b)
                        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
                            f->SetFilterData(FilterFor(o->layer, GroupOf(f->GetFilterData())));
            }
            // Off the layers kept apart, a body meets the moving ones again.
            if (InApart(r->body) && !Apart(o->layer)) MoveTo(r, world);
            if (r->rb && r->rb->continuous_) (InApart(r->body) ? sweepingApart : sweeping) = true;
            const GameObject::WorldPose pose = o->worldPose();
            bool reshape = pose.scale != r->lastScale;
            for (Collider2D* c : r->colliders)
                reshape = reshape || c->builtKey_ != c->ShapeKey();
            if (reshape) BuildFixtures(r);

            const Vec2 p = pose.position;
            const float a = pose.rotation;
            if (Vec2::Distance(p, r->lastPosition) > PositionEpsilon ||
                std::fabs(a - r->lastRotation) > RotationEpsilon) {
                r->body->SetTransform(ToB2(p), a * DegToRad);
                r->body->SetAwake(true);
                if (r->mirror) r->mirror->SetTransform(ToB2(p), a * DegToRad);
                r->lastPosition = p;
                r->lastRotation = a;
            }
            Rigidbody2D* rb = r->rb;
            if (!rb || (!rb->hasMove_ && !rb->hasMoveRotation_)) continue;
            const b2Vec2 pos = r->body->GetPosition();
            const float angle = r->body->GetAngle();
            const b2Vec2 target = rb->hasMove_ ? ToB2(rb->movePosition_) : pos;
            const float targetAngle = rb->hasMoveRotation_ ? rb->moveRotation_ * DegToRad : angle;
            if (r->body->GetType() == b2_kinematicBody) {
                const b2Vec2 velocity = (1.0f / dt) * (target - pos);
                if (targetAngle == angle && Alone(r->body)) {
                    // Nothing is near enough to be met on the way: the body is put where the
                    // sweep would have taken it and left asleep, so the step spends nothing on
                    // it. A body coming near wakes it, and from the next step on it sweeps again.
                    r->body->SetTransform(pos + dt * Limited(dt, velocity), angle);
                    r->body->SetAwake(false);
                    rb->hasMove_ = rb->hasMoveRotation_ = false;
                    continue;
                }
                // Sweep there within the step, so what it meets on the way is pushed.
                restores.push_back({r, r->body->GetLinearVelocity(), r->body->GetAngularVelocity()});
                r->body->SetLinearVelocity(velocity);
                r->body->SetAngularVelocity((targetAngle - angle) / dt);
            } else {
                r->body->SetTransform(target, targetAngle);
            }
            r->body->SetAwake(true);
            rb->hasMove_ = rb->hasMoveRotation_ = false;
        }
    }

    // Moving bodies write their pose back, parents before children so a child's pose sticks.
    void PushTransforms() {
        // Sorted by depth, keeping the order they were made in within a depth: counted into
        // place, without the merge sort's buffer each step.
        depthCount.clear();
        for (PhysicsBody* r : bodies) {
            if (!r->body || !r->body->IsEnabled() || r->body->GetType() == b2_staticBody) continue;
            r->depth = DepthOf(r->obj);
            if (size_t(r->depth) >= depthCount.size()) depthCount.resize(size_t(r->depth) + 1, 0);
            ++depthCount[size_t(r->depth)];
        }
        size_t start = 0;
        for (size_t& c : depthCount)
            start += std::exchange(c, start);
        writeBack.resize(start);
        for (PhysicsBody* r : bodies) {
            if (!r->body || !r->body->IsEnabled() || r->body->GetType() == b2_staticBody) continue;
            writeBack[depthCount[size_t(r->depth)]++] = r;
        }
        for (PhysicsBody* r : writeBack) {
            r->obj->SetPosition(FromB2(r->body->GetPosition()));
            r->obj->SetRotation(r->body->GetAngle() * RadToDeg);
        }
        for (PhysicsBody* r : writeBack) {
            const GameObject::WorldPose pose = r->obj->worldPose();
            r->lastPosition = pose.position;
            r->lastRotation = pose.rotation;
        }
        for (const KinematicRestore& k : restores) {
            if (!k.body->body) continue;
            k.body->body->SetLinearVelocity(k.velocity);
            k.body->body->SetAngularVelocity(k.angularVelocity);
        }
    }

    static void Deliver(Collider2D* self, Collider2D* other, const ContactEvent& e, bool flip) {
        GameObject* o = self->gameObject();
        GameObject* oo = other->gameObject();
        // Only the receiving side has to be active and enabled; an other side that was switched
        // off meanwhile is still reported.
        if (!o || !oo || o->IsDestroyed() || !o->activeInHierarchy() || !self->enabled()) return;
        Collision2D col;
        col.gameObject = oo;
        col.collider = other;
        col.ownCollider = self;
        col.rigidbody = other->attachedRigidbody();
        col.otherTag = oo->tag;
        col.contacts = e.points;
        col.contactCount = e.count;
        // The event holds b's velocity minus a's. If b falls at (0, -5) onto a resting a, then a
        // hears (0, -5) and b hears (0, 5).
        col.relativeVelocity = flip ? -e.relativeVelocity : e.relativeVelocity;
        Ref<GameObject> alive(o);
        // The count is taken before the calls, so a component added by a callback does not hear
        // this contact. The Ref and the second size test end the loop when a callback destroys the
        // object or removes components.
        const size_t n = o->components().size();
        for (size_t i = 0; i < n && alive && i < o->components().size(); ++i) {
            Component* c = o->components()[i].get();
            if (c->isActiveAndEnabled()) c->OnCollisionEnter2D(col);
        }
    }

    void Dispatch() {
        // The events are walked in a list of their own, so the one that contacts are added to is
        // empty again before game code runs. Swapping lets both keep their storage.
        dispatching.swap(events);
        events.clear();
        for (const ContactEvent& e : dispatching) {
            // Either side may have been switched off or destroyed by an earlier callback.
            if (Collider2D* a = e.a.get(); a && e.b) Deliver(a, e.b.get(), e, false);
            if (Collider2D* b = e.b.get(); b && e.a) Deliver(b, e.a.get(), e, true);
        }
        dispatching.clear();
    }
};

PhysicsWorld::PhysicsWorld(Scene& scene) : impl_(std::make_unique<Impl>(scene)) {}
// Defined here because destroying the unique_ptr needs the full Impl, which the header does not
// have.
PhysicsWorld::~PhysicsWorld() = default;

// Finds the scene's physics world, or makes one and gives it to the scene. The raw pointer is
// taken before ownership moves away.
PhysicsWorld& PhysicsWorld::Of(Scene& scene) {
    if (auto* w = scene.GetSystem<PhysicsWorld>()) return *w;
    if (scene.began())
        LogWarning("Physics was first used after the scene began; add the PhysicsWorld at scene set-up");
    auto w = std::make_unique<PhysicsWorld>(scene);
    PhysicsWorld* raw = w.get();
    scene.AddSystem(std::move(w));
    return *raw;
}

b2World& PhysicsWorld::Box2DWorld() {
    return impl_->world;
}

b2World* PhysicsWorld::ApartBox2DWorld() {
    return impl_->apart.get();
}

void PhysicsWorld::SetGravity(Vec2 g) {
    impl_->world.SetGravity(ToB2(g));
    if (impl_->apart) impl_->apart->SetGravity(ToB2(g));
}
Vec2 PhysicsWorld::gravity() const {
    return FromB2(impl_->world.GetGravity());
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!ValidLayer(a) || !ValidLayer(b)) {
        LogError("IgnoreLayerCollision: layers must be 0 to 31, got {} and {}", a, b);
        return;
    }
    // Asked again with what the matrix already holds (the shooters do it at every shot), it
    // costs nothing: refiltering touches every proxy, and the next step would look for new pairs
    // all over the world.
    if (GetIgnoreLayerCollision(a, b) == ignore) return;
    if (ignore) {
        impl_->ignore[a] |= 1u << b;
        impl_->ignore[b] |= 1u << a;
    } else {
        impl_->ignore[a] &= ~(1u << b);
        impl_->ignore[b] &= ~(1u << a);
    }
    // Pairs already touching are checked again at the next step.
    for (PhysicsBody* r : impl_->bodies)
        for (b2Body* body : {r->body, r->mirror})
            if (body)
                for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
                    f->Refilter();
}

void PhysicsWorld::KeepLayerApart(int layer, bool apart) {
    if (!ValidLayer(layer)) {
        LogError("KeepLayerApart: the layer must be 0 to 31, got {}", layer);
        return;
    }
    Impl& m = *impl_;
    if (apart) {
        m.apartLayers |= 1u << layer;
    } else {
        m.apartLayers &= ~(1u << layer);
        return; // its bodies go back at the next step
    }
    if (m.apart) return;
    m.apart = std::make_unique<b2World>(m.world.GetGravity());
    m.apartGround = m.Listen(*m.apart);
    // The static bodies already made get their copies at the next step (or query).
    for (PhysicsBody* r : m.bodies)
        r->dirty = true;
}

bool PhysicsWorld::IsLayerKeptApart(int layer) const {
    return impl_->Apart(layer);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (!ValidLayer(a) || !ValidLayer(b)) return false;
    return (impl_->ignore[a] & (1u << b)) != 0;
}

std::vector<Collider2D*> PhysicsWorld::OverlapPointAll(Vec2 p, uint32_t layerMask) {
    impl_->Flush();
    struct Query final : b2QueryCallback {
        b2Vec2 point;
        uint32_t mask;
        std::vector<Collider2D*> hits;
        bool ReportFixture(b2Fixture* f) override {
            Collider2D* c = ColliderOf(f);
            if (!c || !f->TestPoint(point)) return true;
            const int layer = c->gameObject()->layer;
            if (ValidLayer(layer) && !(mask & (1u << layer))) return true;
            if (std::find(hits.begin(), hits.end(), c) == hits.end()) hits.push_back(c);
            return true;
        }
    } q;
    q.point = ToB2(p);
    q.mask = layerMask;
    b2AABB box;
    box.lowerBound = q.point - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = q.point + b2Vec2(1e-4f, 1e-4f);
    impl_->world.QueryAABB(&q, box);
    if (impl_->apart) impl_->apart->QueryAABB(&q, box); // static copies are found twice, kept once
    std::sort(q.hits.begin(), q.hits.end(),
              [](const Collider2D* a, const Collider2D* b) { return a->seq_ < b->seq_; });
    return std::move(q.hits);
}

Collider2D* PhysicsWorld::OverlapPoint(Vec2 p, uint32_t layerMask) {
    auto hits = OverlapPointAll(p, layerMask);
    // The front one is the collider that was attached first.
    return hits.empty() ? nullptr : hits.front();
}

size_t PhysicsWorld::BodyCount() const {
    size_t n = 0;
    for (const PhysicsBody* r : impl_->bodies)
        if (r->body && r->body->IsEnabled()) ++n;
    return n;
}

size_t PhysicsWorld::JointCount() const {
    return impl_->jointCount;
}

void PhysicsWorld::FixedStep(Scene&, float dt) {
    Impl& m = *impl_;
    const auto began = std::chrono::steady_clock::now();
    m.Flush();
    m.ConnectJoints();
    m.PullTransforms(dt);
    // Box2D's continuous pass sweeps every dynamic body against every static and kinematic one
    // it may touch (a ragdoll's boxes on the floor too): it runs only in steps where a body that
    // can tunnel, and says so, takes part.
    m.world.SetContinuousPhysics(m.sweeping);
    if (m.apart) m.apart->SetContinuousPhysics(m.sweepingApart);
    m.stepping = true;
    const auto solving = std::chrono::steady_clock::now();
    m.world.Step(dt, velocityIterations, positionIterations);
    if (m.apart) m.apart->Step(dt, velocityIterations, positionIterations);
    secondsInBox2D_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - solving).count();
    m.stepping = false;
    m.PushTransforms();
    secondsStepping_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    m.Dispatch();
}

void PhysicsWorld::OnObjectDestroyed(GameObject* obj) {
    auto it = impl_->byObject.find(obj);
    // Release also clears body_ in the components, so a Detach that comes later finds null and
    // returns.
    if (it != impl_->byObject.end()) impl_->Release(it->second.get());
}

// ---------------------------------------------------------------- component hooks

void PhysicsWorld::Attach(Rigidbody2D* rb) {
    PhysicsBody* r = impl_->Acquire(rb->gameObject());
    r->rb = rb;
    rb->body_ = r;
    for (Collider2D* c : r->colliders)
        c->body_ = r;
}

void PhysicsWorld::Detach(Rigidbody2D* rb) {
    PhysicsBody* r = rb->body_;
    rb->body_ = nullptr;
    // The link is null once the record was released, and a record that has since gone to another
    // rigidbody is left alone.
    if (!r || r->rb != rb) return;
    r->rb = nullptr;
    if (r->colliders.empty())
        impl_->Release(r);
    else
        r->dirty = true; // its colliders stay, as a static body
}

void PhysicsWorld::Attach(Collider2D* c) {
    PhysicsBody* r = impl_->Acquire(c->gameObject());
    if (std::find(r->colliders.begin(), r->colliders.end(), c) == r->colliders.end())
        r->colliders.push_back(c);
    c->body_ = r;
    // Drawn from the same counter as the records; only the order of the numbers is used.
    c->seq_ = impl_->nextSeq++;
}

void PhysicsWorld::Detach(Collider2D* c) {
    PhysicsBody* r = c->body_;
    c->body_ = nullptr;
    if (!r) return;
    r->colliders.erase(std::remove(r->colliders.begin(), r->colliders.end(), c), r->colliders.end());
    // The record goes with its last user. If anything is left, a rebuild takes this collider's
    // fixtures off the body.
    if (r->colliders.empty() && !r->rb)
        impl_->Release(r);
    else
        r->dirty = true;
}

void PhysicsWorld::MarkDirty(GameObject* obj) {
    auto it = impl_->byObject.find(obj);
    // An object without a record has nothing to rebuild, so the call does nothing.
    if (it != impl_->byObject.end()) it->second->dirty = true;
}

void PhysicsWorld::Ensure(PhysicsBody* body) {
    if (body) impl_->Ensure(body);
}

void PhysicsWorld::AttachJoint(HingeJoint2D* j) {
    j->world_ = this;
    // Connected at the next step: the fields are usually set just after the component is added.
    impl_->pendingJoints.push_back(Ref<HingeJoint2D>(j));
}

void PhysicsWorld::DetachJoint(HingeJoint2D* j) {
    auto& p = impl_->pendingJoints;
    p.erase(std::remove_if(p.begin(), p.end(), [j](const Ref<HingeJoint2D>& r) { return r.get() == j; }),
            p.end());
    if (j->joint_) {
        auto* joint = static_cast<b2Joint*>(j->joint_);
        joint->GetUserData().pointer = 0;
        joint->GetBodyA()->GetWorld()->DestroyJoint(joint);
        j->joint_ = nullptr;
        --impl_->jointCount;
    }
}
} // namespace mf

// Box2D times every phase of a step, and every island's solve within it, for a profile
// (b2World::GetProfile) the game never reads: two clock reads a timer, and a fight of many
// zombies is many small islands, so those reads were about a sixth of the realistic fight's
// time. The program's own definitions below stand in for the library's (its calls to them go
// through the dynamic linker, which binds them to the program's first): no clock is read and the
// profile stays at zero. Nothing else in the step depends on them.
b2Timer::b2Timer() = default;
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const {
    return 0;
}
