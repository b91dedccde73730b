#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"

#include "support/SceneFrames.h"

#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

using namespace mf;
using mf::test::RunSeconds;

namespace {
class ContactLog : public Component {
  public:
    std::vector<Collision2D> hits;
    void OnCollisionEnter2D(const Collision2D& c) override { hits.push_back(c); }
};

// A static floor whose top is at world y = -1.75, and a 0.5-unit box dropped from y = 2, both
// under a parent of the given scale (0.01 is the street, whose local units are pixels).
struct Drop {
    Scene scene;
    GameObject* floor;
    GameObject* box;
    Rigidbody2D* rb;
    ContactLog* boxLog;
    ContactLog* floorLog;

    explicit Drop(float parentScale) {
        scene.AddSystem(std::make_unique<PhysicsWorld>(scene));
        GameObject* parent = scene.CreateObject("street");
        parent->localScale = {parentScale, parentScale};
        const float unit = 1.0f / parentScale;
        floor = scene.CreateObject("ground", parent);
        floor->tag = "Floor";
        floor->SetPosition({0, -2});
        floor->AddComponent<BoxCollider2D>(Vec2{10 * unit, 0.5f * unit});
        floorLog = floor->AddComponent<ContactLog>();
        box = scene.CreateObject("crate", parent);
        box->tag = "Zombie";
        box->SetPosition({0.3f, 2});
        rb = box->AddComponent<Rigidbody2D>();
        box->AddComponent<BoxCollider2D>(Vec2{0.5f * unit, 0.5f * unit});
        boxLog = box->AddComponent<ContactLog>();
        scene.Begin();
    }
    PhysicsWorld& world() { return *scene.GetSystem<PhysicsWorld>(); }
};
} // namespace

class PhysicsDrop : public ::testing::TestWithParam<float> {};

TEST_P(PhysicsDrop, FallingBodyLandsOnTheFloorAndBothHearOfIt) {
    Drop d(GetParam());
    RunSeconds(d.scene, 3);
    // At rest on the floor's top, in world units whatever the parent's scale.
    EXPECT_NEAR(d.box->position().y, -1.5f, 0.03f);
    EXPECT_NEAR(d.box->position().x, 0.3f, 0.01f);
    EXPECT_NEAR(d.rb->velocity().y, 0, 0.01f);

    ASSERT_EQ(d.boxLog->hits.size(), 1u); // one enter, however long it rests there
    const Collision2D& hit = d.boxLog->hits[0];
    EXPECT_EQ(hit.otherTag, "Floor");
    EXPECT_EQ(hit.gameObject, d.floor);
    EXPECT_GT(hit.relativeVelocity.y, 3.0f); // seen from the box, the floor came up at it fast
    ASSERT_GE(hit.contactCount, 1);
    for (int i = 0; i < hit.contactCount; ++i) {
        EXPECT_NEAR(hit.contacts[size_t(i)].y, -1.75f, 0.05f);
        EXPECT_NEAR(hit.contacts[size_t(i)].x, 0.3f, 0.3f);
    }
    ASSERT_EQ(d.floorLog->hits.size(), 1u);
    EXPECT_EQ(d.floorLog->hits[0].otherTag, "Zombie");
    EXPECT_EQ(d.floorLog->hits[0].rigidbody, d.rb);
}

INSTANTIATE_TEST_SUITE_P(ParentScales, PhysicsDrop, ::testing::Values(1.0f, 0.01f));

TEST(Physics, SwitchedOffLayerPairNeverCollides) {
    struct Case {
        int boxLayer, floorLayer, ignoreA, ignoreB;
        bool lands;
    };
    const Case cases[] = {
        {11, 10, 10, 11, false}, // the pair in either order
        {11, 10, 11, 10, false},
        {11, 10, 11, 11, true}, // another pair switched off changes nothing here
        {8, 8, 8, 8, false},    // a layer with itself
    };
    for (const Case& c : cases) {
        Drop d(1.0f);
        d.box->layer = c.boxLayer;
        d.floor->layer = c.floorLayer;
        d.world().IgnoreLayerCollision(c.ignoreA, c.ignoreB);
        EXPECT_TRUE(d.world().GetIgnoreLayerCollision(c.ignoreB, c.ignoreA));
        RunSeconds(d.scene, 2);
        EXPECT_EQ(d.box->position().y > -2.0f, c.lands) << c.boxLayer << "-" << c.floorLayer;
        EXPECT_EQ(d.boxLog->hits.empty(), !c.lands);
        EXPECT_EQ(d.floorLog->hits.empty(), !c.lands);
    }
}

TEST(Physics, MovingToAnIgnoredLayerDropsAContactAlreadyMade) {
    // A spent projectile lying on something it must no longer meet falls through it.
    Drop d(1.0f);
    d.floor->layer = 10;
    d.world().IgnoreLayerCollision(10, 11);
    RunSeconds(d.scene, 2);
    ASSERT_NEAR(d.box->position().y, -1.5f, 0.03f);
    d.box->layer = 11;
    RunSeconds(d.scene, 1);
    EXPECT_LT(d.box->position().y, -3.0f);
    EXPECT_FALSE(d.world().GetIgnoreLayerCollision(10, 12));
}

TEST(Physics, PointQueryFindsEveryColliderUnderThePointAndNothingElse) {
    Scene s;
    auto& world = PhysicsWorld::Of(s);
    auto* tile = s.CreateObject("tile");
    tile->tag = "Tile";
    auto* tileCol = tile->AddComponent<BoxCollider2D>(Vec2{2, 2});
    auto* box = s.CreateObject("box");
    box->tag = "Box";
    box->SetPosition({0.5f, 0});
    auto* trigger = box->AddComponent<CircleCollider2D>(0.75f);
    trigger->isTrigger = true;
    auto* unit = s.CreateObject("unit");
    unit->AddComponent<Rigidbody2D>(BodyType::Kinematic);
    auto* unitCol = unit->AddComponent<BoxCollider2D>(Vec2{0.4f, 0.4f}, Vec2{3, 0});
    auto* hidden = s.CreateObject("hidden");
    hidden->AddComponent<BoxCollider2D>(Vec2{5, 5});
    hidden->SetActive(false);
    // An L-shaped outline: its notch is not part of it.
    auto* ell = s.CreateObject("ell");
    ell->SetPosition({0, -5});
    auto* ellCol = ell->AddComponent<PolygonCollider2D>(
        std::vector<Vec2>{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
    s.Begin();

    struct Case {
        Vec2 point;
        std::vector<Collider2D*> expected;
    };
    const std::vector<Case> cases = {
        {{0.6f, 0.1f}, {tileCol, trigger}},
        {{-0.9f, -0.9f}, {tileCol}},
        {{3.1f, 0.1f}, {unitCol}},
        {{0.5f, -4.5f}, {ellCol}},
        {{1.5f, -3.5f}, {}}, // the notch of the L
        {{1.5f, -4.5f}, {ellCol}},
        {{6, 6}, {}},
    };
    for (const Case& c : cases) {
        auto hits = world.OverlapPointAll(c.point);
        std::sort(hits.begin(), hits.end());
        auto expected = c.expected;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(hits, expected) << c.point.x << "," << c.point.y;
    }
    // Colliders follow their objects, also between steps.
    tile->SetPosition({10, 10});
    RunSeconds(s, 0.02f);
    EXPECT_EQ(world.OverlapPoint({10.5f, 10.5f}), tileCol);
    EXPECT_EQ(world.OverlapPointAll({-0.9f, -0.9f}).size(), 0u);
    hidden->SetActive(true);
    EXPECT_EQ(world.OverlapPointAll({-2.4f, 2.4f}).size(), 1u);
}

TEST(Physics, BodiesAndTransformsStayInStep) {
    Scene s;
    PhysicsWorld::Of(s).SetGravity({0, 0});
    auto* kin = s.CreateObject("helicopter");
    auto* kinRb = kin->AddComponent<Rigidbody2D>(BodyType::Kinematic);
    kin->AddComponent<BoxCollider2D>();
    auto* dyn = s.CreateObject("bomb");
    auto* dynRb = dyn->AddComponent<Rigidbody2D>();
    dyn->AddComponent<CircleCollider2D>(0.2f);
    dyn->SetPosition({5, 5});
    s.Begin();

    s.tweens.Move(kin, {4, 0}, 1.0f).SetEase(Ease::Linear);
    RunSeconds(s, 1.1f);
    EXPECT_NEAR(kinRb->position().x, 4, 1e-3f); // the tween moved the body along

    dynRb->SetVelocity({1, 0});
    RunSeconds(s, 1);
    EXPECT_NEAR(dyn->position().x, 6, 0.05f); // the body moved the object
    dyn->SetPosition({-3, 1});                // game code teleports it
    RunSeconds(s, 0.5f);
    EXPECT_NEAR(dyn->position().x, -2.5f, 0.05f);
    EXPECT_NEAR(dyn->position().y, 1, 1e-3f);

    // MovePosition sweeps a kinematic body there within one step.
    kinRb->MovePosition({4, 2});
    RunSeconds(s, 0.02f);
    EXPECT_NEAR(kin->position().y, 2, 1e-3f);
    EXPECT_NEAR(kinRb->velocity().y, 0, 1e-4f);

    // Hidden objects' bodies are off; destroyed ones are gone.
    auto& world = PhysicsWorld::Of(s);
    EXPECT_EQ(world.BodyCount(), 2u);
    dyn->SetActive(false);
    RunSeconds(s, 0.5f);
    EXPECT_EQ(world.BodyCount(), 1u);
    EXPECT_NEAR(dyn->position().x, -2.5f, 0.05f);
    dyn->SetActive(true);
    RunSeconds(s, 0.5f);
    EXPECT_NEAR(dyn->position().x, -2.0f, 0.05f); // and goes on as it was when shown again
    s.Destroy(kin);
    RunSeconds(s, 0.02f);
    EXPECT_EQ(world.BodyCount(), 1u);
}

TEST(Physics, ContactIsNotDeliveredToAnObjectHiddenByTheFirstCallback) {
    // Each side hides the other on contact: whichever hears first, the other never does.
    class HideOther : public Component {
      public:
        int calls = 0;
        void OnCollisionEnter2D(const Collision2D& c) override {
            ++calls;
            c.gameObject->SetActive(false);
        }
    };
    Drop d(1.0f);
    auto* a = d.box->AddComponent<HideOther>();
    auto* b = d.floor->AddComponent<HideOther>();
    RunSeconds(d.scene, 2);
    EXPECT_EQ(a->calls + b->calls, 1);
    EXPECT_EQ(d.boxLog->hits.size() + d.floorLog->hits.size(), 1u);
}

TEST(Physics, AKinematicBodyWalkingAloneSleepsYetKeepsPaceAndStillPushesWhatItMeets) {
    // Two kinematic walkers stepping left alike; a ball lies in the way of the second only. The
    // lone one is left asleep between its steps; both must stay level to the bit all the way.
    class Walker : public Component {
      public:
        void FixedUpdate() override {
            auto* rb = gameObject()->GetComponent<Rigidbody2D>();
            rb->MovePosition(rb->position() + Vec2{-0.05f, 0});
        }
    };
    Scene s;
    PhysicsWorld::Of(s).SetGravity({0, 0});
    GameObject* walkers[2];
    Rigidbody2D* bodies[2];
    for (int i = 0; i < 2; ++i) {
        walkers[i] = s.CreateObject("walker");
        walkers[i]->SetPosition({3.7f, 10.0f * float(i)});
        bodies[i] = walkers[i]->AddComponent<Rigidbody2D>(BodyType::Kinematic);
        walkers[i]->AddComponent<BoxCollider2D>(Vec2{0.5f, 0.5f});
        walkers[i]->AddComponent<Walker>();
    }
    GameObject* ball = s.CreateObject("ball");
    ball->SetPosition({1.5f, 10.0f});
    auto* ballRb = ball->AddComponent<Rigidbody2D>();
    ball->AddComponent<CircleCollider2D>(0.2f);
    s.Begin();

    bool slept = false, pushed = false;
    for (int frame = 0; frame < 400; ++frame) {
        RunSeconds(s, 0.01f);
        ASSERT_EQ(walkers[0]->position().x, walkers[1]->position().x) << "frame " << frame;
        slept = slept || bodies[0]->IsSleeping();
        pushed = pushed || ballRb->velocity().x < -1.0f;
    }
    EXPECT_TRUE(slept);
    EXPECT_TRUE(pushed); // the sweep met the ball and took it along
    EXPECT_NEAR(walkers[0]->position().x, 3.7f - 10.0f, 1e-3f);
    EXPECT_LT(ball->position().x, walkers[1]->position().x); // pushed ahead, not passed through
    EXPECT_EQ(bodies[0]->velocity(), (Vec2{0, 0}));          // nothing of its own, like the other
    EXPECT_EQ(bodies[1]->velocity(), (Vec2{0, 0}));
}

// Only a body that asks for continuous collision is swept within a step: fast and small, it
// stops at a thin wall it would pass in one step; without asking, it meets what it overlaps at
// the end of each step only, so it flies through (the bodies that cannot tunnel spend nothing on
// sweeps).
TEST(Physics, OnlyABodyAskingForContinuousCollisionIsSweptAgainstAThinWall) {
    struct Case {
        const char* what;
        bool continuous;
        bool stopped;
    };
    for (const Case& c : {Case{"asking", true, true}, Case{"not asking", false, false}}) {
        Scene scene;
        scene.AddSystem(std::make_unique<PhysicsWorld>(scene));
        PhysicsWorld::Of(scene).SetGravity({0, 0});
        GameObject* wall = scene.CreateObject("wall");
        wall->SetPosition({1, 0});
        wall->AddComponent<BoxCollider2D>(Vec2{0.05f, 4});
        GameObject* ball = scene.CreateObject("ball");
        auto* rb = ball->AddComponent<Rigidbody2D>();
        ball->AddComponent<CircleCollider2D>(0.05f);
        rb->SetContinuous(c.continuous);
        scene.Begin();
        rb->SetVelocity({60, 0}); // 1.2 units a step of 0.02 s: past the wall within one
        RunSeconds(scene, 0.1f);
        EXPECT_EQ(ball->position().x < 1, c.stopped) << c.what << ": at " << ball->position().x;
    }
}

// A layer kept apart (the fallen zombies') steps in a world of its own: what is made on it lands
// on static bodies as before, wherever they are moved and whether they are on, but passes
// through every moving body of the main world, even one the layer matrix lets it meet.
TEST(Physics, ABodyMadeOnALayerKeptApartMeetsStaticBodiesAndNoMovingOne) {
    struct Case {
        const char* what;
        bool apart, kinematicFloor, floorLowered, floorOff;
        float restsAt; // the box's height at rest, or below -3 when it falls through
    };
    const Case cases[] = {
        {"static floor", false, false, false, false, -1.5f},
        {"static floor, kept apart", true, false, false, false, -1.5f},
        {"moving floor", false, true, false, false, -1.5f},
        {"moving floor, kept apart", true, true, false, false, -100.0f},
        {"static floor lowered, kept apart", true, false, true, false, -2.5f},
        {"static floor off, kept apart", true, false, false, true, -100.0f},
    };
    for (const Case& c : cases) {
        Drop d(1.0f);
        d.box->layer = 11;
        d.floor->layer = 9;
        if (c.kinematicFloor) d.floor->AddComponent<Rigidbody2D>(BodyType::Kinematic);
        if (c.apart) d.world().KeepLayerApart(11);
        EXPECT_EQ(d.world().IsLayerKeptApart(11), c.apart) << c.what;
        EXPECT_FALSE(d.world().IsLayerKeptApart(9)) << c.what;
        RunSeconds(d.scene, 0.1);
        if (c.floorLowered) d.floor->SetPosition({0, -3});
        if (c.floorOff) d.floor->GetComponent<BoxCollider2D>()->SetEnabled(false);
        RunSeconds(d.scene, 2.5);
        const bool lands = c.restsAt > -3.0f;
        if (lands)
            EXPECT_NEAR(d.box->position().y, c.restsAt, 0.03f) << c.what;
        else
            EXPECT_LT(d.box->position().y, -3.0f) << c.what;
        EXPECT_EQ(d.boxLog->hits.size(), lands ? 1u : 0u) << c.what << ": one enter on landing";
        EXPECT_EQ(d.floorLog->hits.size(), lands ? 1u : 0u) << c.what;
        EXPECT_EQ(d.world().BodyCount(), c.floorOff ? 1u : 2u) << c.what;
    }
}

TEST(Physics, ABodyLeavingALayerKeptApartMeetsMovingBodiesAgainAndIsFoundByPointQueries) {
    Drop d(1.0f);
    d.box->layer = 11;
    d.floor->AddComponent<Rigidbody2D>(BodyType::Kinematic);
    d.world().KeepLayerApart(11);
    RunSeconds(d.scene, 0.3);
    EXPECT_EQ(d.world().OverlapPoint(d.box->position()), d.box->GetComponent<Collider2D>());
    d.box->layer = 0;
    RunSeconds(d.scene, 2);
    EXPECT_NEAR(d.box->position().y, -1.5f, 0.03f) << "back among the moving bodies, it lands";
    EXPECT_EQ(d.boxLog->hits.size(), 1u);
    // Its new layer kept apart too, a body already made stays where it is, on the moving floor.
    d.world().KeepLayerApart(0);
    RunSeconds(d.scene, 0.5);
    EXPECT_NEAR(d.box->position().y, -1.5f, 0.03f);
}

// Box2D's phase timers read no clock: the game never reads the profile they fill, and in a fight
// of many small islands the reads were a sixth of the time. A step still lands the box on the
// floor, and the profile it leaves is all zeros, however long the timed work took.
TEST(Physics, StepsReadNoClockForBox2DsProfile) {
    b2Timer timer;
    const auto began = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - began < std::chrono::milliseconds(2)) {
    }
    EXPECT_EQ(timer.GetMilliseconds(), 0.0f);

    Drop d(1.0f);
    RunSeconds(d.scene, 2.0f);
    EXPECT_FALSE(d.boxLog->hits.empty()); // it fell and met the floor
    const b2Profile& p = d.world().Box2DWorld().GetProfile();
    EXPECT_EQ(p.step, 0.0f);
    EXPECT_EQ(p.collide, 0.0f);
    EXPECT_EQ(p.solve, 0.0f);
}
