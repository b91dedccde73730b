#include "platform/anim/Skeleton.h"
#include "platform/Platform.h"
#include "platform/anim/RagdollLauncher.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"

#include "support/SceneFrames.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace mf;
using mf::test::RunSeconds;

namespace {
// A walker about 1.6 units tall whose feet are at its origin.
SkeletonRig Walker() {
    SkeletonRig rig;
    rig.name = "walker";
    // Positions are relative to the parent's joint with y up, while the pivot counts from the top
    // of the sprite: 1.0 puts the joint at the bottom edge, 0.0 at the top edge, so that the part
    // hangs down from it.
    auto bone = [&](const char* name, const char* parent, Vec2 at, Vec2 size, Vec2 pivot, int order) {
        BoneDef b;
        b.name = name;
        b.parent = parent;
        b.position = at;
        b.sprite = std::string("walker_") + name;
        b.size = size;
        b.pivot = pivot;
        b.order = order;
        rig.bones.push_back(b);
    };
    bone("body", "", {0, 90}, {40, 60}, {0.5f, 1.0f}, 2);     // joint at the hip, body above it
    bone("head", "body", {0, 60}, {34, 34}, {0.5f, 1.0f}, 3); // joint at the neck
    bone("armL", "body", {-14, 55}, {12, 50}, {0.5f, 0.0f}, 1);
    bone("armR", "body", {14, 55}, {12, 50}, {0.5f, 0.0f}, 4);
    // The legs are 90 long and hang from a hip at height 90, which brings the feet to y = 0, the
    // figure's origin.
    bone("legL", "body", {-10, 0}, {14, 90}, {0.5f, 0.0f}, 0);
    bone("legR", "body", {10, 0}, {14, 90}, {0.5f, 0.0f}, 0);
    return rig;
}

// A scene that is already running, with the walker's feet on the floor. Tests may add components
// or move the object afterwards, but the skeleton is built before the scene begins.
struct Figure {
    Scene scene;
    GameObject* obj;
    Skeleton* sk;

    Figure() {
        scene.AddSystem(std::make_unique<PhysicsWorld>(scene));
        GameObject* floor = scene.CreateObject("floor");
        floor->tag = "Floor";
        // The box is 0.5 high, so a centre at -1.25 puts its top at -1, the height the figure's
        // origin gets below.
        floor->SetPosition({0, -1.25f});
        floor->AddComponent<BoxCollider2D>(Vec2{20, 0.5f}); // top at y = -1
        obj = scene.CreateObject("zombie");
        obj->SetPosition({0, -1});
        obj->tag = "Zombie";
        sk = obj->AddComponent<Skeleton>();
        std::string error;
        // A fatal ASSERT returns from its function and cannot be used in a constructor, so a
        // failed build is only recorded here, together with the reason.
        EXPECT_TRUE(sk->Build(Walker(), &error)) << error;
        scene.Begin();
    }
    GameObject* bone(const char* name) const { return sk->Bone(name); }
};
} // namespace

TEST(Skeleton, BonesHangFromTheirParentsAndDrawBackToFront) {
    Figure f;
    // The head's joint sits on top of the body, in world units.
    EXPECT_NEAR(f.bone("head")->position().y, -1 + 1.5f, 1e-4f);
    // 14 rig units to the right of the body's joint, which is itself at x = 0.
    EXPECT_NEAR(f.bone("armR")->position().x, 0.14f, 1e-4f);
    // One object holds the bones, ordered by draw order.
    ASSERT_EQ(f.obj->childCount(), 1u);
    const auto& drawn = f.sk->bonesRoot()->children();
    ASSERT_EQ(drawn.size(), 6u);
    // Orders are legs 0, armL 1, body 2, head 3, armR 4. The two legs tie, and the one defined
    // first stays first.
    EXPECT_EQ(drawn.front()->name, "legL");
    EXPECT_EQ(drawn[2]->name, "armL");
    EXPECT_EQ(drawn.back()->name, "armR");
    EXPECT_EQ(f.bone("head")->GetComponent<SpriteRenderer>()->sprite, "walker_head");

    // Turning the body carries its children round the hip.
    SkeletonAnimation lean{"lean", 1, {{"body", {{0, 90, {0, 0}}}}}};
    f.sk->AddAnimation(lean);
    f.sk->SetAnimation("lean", false);
    // No frame runs after SetAnimation, so the first key has to be applied at once. A quarter turn
    // anticlockwise takes the head's offset (0, 0.6) to (-0.6, 0), which leaves it level with the
    // hip at -1 + 0.9.
    EXPECT_NEAR(f.bone("head")->position().x, -0.6f, 1e-4f);
    EXPECT_NEAR(f.bone("head")->position().y, -1 + 0.9f, 1e-4f);
}

TEST(Skeleton, WalkSwingsTheLegsAgainstEachOtherAtTheSetSpeed) {
    Figure f;
    // Walker() defines no animations, so this walk and the "die" below are ones the skeleton has
    // without the rig's help.
    EXPECT_FLOAT_EQ(f.sk->AnimationDuration("walk"), 0.8f);
    f.sk->SetAnimation("walk", true);
    RunSeconds(f.scene, 0.2f); // a quarter cycle: the legs are furthest apart
    const float left = f.bone("legL")->localRotation, right = f.bone("legR")->localRotation;
    EXPECT_NEAR(left, -right, 1);
    // Two legs hanging straight down would pass the mirror check above as well; this one proves
    // that they really swing.
    EXPECT_GT(std::fabs(left), 20);

    f.sk->timeScale = 0; // a stopped animation holds its pose
    RunSeconds(f.scene, 0.3f);
    EXPECT_FLOAT_EQ(f.bone("legL")->localRotation, left);
    f.sk->timeScale = 2;
    // The animation stood at 0.2 s while stopped. 0.2 s at double speed adds 0.4 s, half of the
    // 0.8 s cycle, so the left leg is now where the right one was.
    RunSeconds(f.scene, 0.2f); // half a cycle at double speed: swapped over
    EXPECT_NEAR(f.bone("legL")->localRotation, right, 1);

    f.sk->SetAnimation("die", false);
    // The time scale is still 2, so these two seconds play four seconds of the animation, and it
    // does not loop.
    RunSeconds(f.scene, 2);
    EXPECT_TRUE(f.sk->AnimationComplete());
}

TEST(Skeleton, ColourTintsEveryPartAndTheHurtFlashAlternates) {
    Figure f;
    const Color red = Color::Rgb(255, 0, 0);
    f.sk->SetColor(Color::White().WithAlpha(0.5f));
    // Two flashes, each 0.1 s of red followed by 0.1 s of the normal colour, so the whole takes
    // 0.4 s.
    f.sk->Flash(red, 2, 0.1f);
    struct Step {
        float after;
        bool red;
    };
    // The waits add up: samples fall at 0.05, 0.15, 0.25, 0.35 and 0.55 s. The first four lie in
    // the middle of a phase, where a frame more or less does not change the colour, and the last
    // lies after the end.
    const Step steps[] = {{0.05f, true}, {0.1f, false}, {0.1f, true}, {0.1f, false}, {0.2f, false}};
    for (const Step& s : steps) {
        RunSeconds(f.scene, s.after);
        for (GameObject* b : f.sk->bones()) {
            const Color c = b->GetComponent<SpriteRenderer>()->color;
            EXPECT_EQ(c.g == 0, s.red) << b->name;
            EXPECT_FLOAT_EQ(c.a, 0.5f); // the flash keeps the skeleton's fade
        }
    }
    EXPECT_FALSE(f.sk->IsFlashing());
}

TEST(Skeleton, RagdollFallsApartAndComesToRestOnTheFloor) {
    Figure f;
    auto* launcher = f.obj->AddComponent<RagdollLauncher>();
    launcher->launchVelocity = {2, 3};
    f.obj->AddComponent<Rigidbody2D>(BodyType::Kinematic);
    f.obj->AddComponent<BoxCollider2D>(Vec2{0.5f, 1.6f}, Vec2{0, 0.8f});
    RunSeconds(f.scene, 0.1f);
    const float headY = f.bone("head")->position().y;

    launcher->Launch();
    RunSeconds(f.scene, 0.02f);
    const Vec2 v = f.bone("body")->GetComponent<Rigidbody2D>()->velocity();
    EXPECT_LE(std::fabs(v.x), 2.0f);
    for (const Ref<Rigidbody2D>& rb : f.sk->ragdollBodies())
        EXPECT_NEAR(rb->velocity().x, v.x, 0.3f);
    // The trunk (body and head) and the four limbs, each limb hinged to the trunk.
    EXPECT_EQ(f.sk->ragdollBodies().size(), 5u);
    EXPECT_EQ(PhysicsWorld::Of(f.scene).JointCount(), 4u);
    EXPECT_EQ(f.obj->GetComponent<Rigidbody2D>(), nullptr); // the figure's own body is gone

    RunSeconds(f.scene, 6);
    GameObject* body = f.bone("body");
    EXPECT_TRUE(f.sk->isRagdoll());
    EXPECT_LT(f.bone("head")->position().y, headY - 0.5f); // it lies down
    for (const Ref<Rigidbody2D>& rb : f.sk->ragdollBodies()) {
        EXPECT_LT(rb->velocity().Length(), 0.05f) << rb->gameObject()->name;
        EXPECT_LT(std::fabs(rb->angularVelocity()), 3.0f) << rb->gameObject()->name;
    }
    for (GameObject* b : f.sk->bones())
        EXPECT_GT(b->position().y, -1.1f) << b->name; // on the floor, not through it
    // The limbs bent at their joints as it fell.
    float bent = 0;
    for (GameObject* b : f.sk->bones())
        bent = std::max(bent, std::fabs(b->rotation() - body->rotation()));
    EXPECT_GT(bent, 10);
    // The joints held: each limb still hangs where its parent carries it.
    EXPECT_LT(Vec2::Distance(f.bone("head")->position(), body->TransformPoint({0, 0.6f})), 0.05f);
    EXPECT_LT(Vec2::Distance(f.bone("legR")->position(), body->TransformPoint({0.1f, 0})), 0.05f);
}

TEST(SkeletonRig, JsonRigsAreReadAndBadOnesRefusedWithTheReason) {
    const std::string good = R"({"rigs": [
        {"name": "bird", "bones": [{"name": "body", "sprite": "b"}, {"name": "wingL", "parent": "body", "x": 5, "y": 2}]},
        {"name": "zombie", "bones": [{"name": "body"}, {"name": "head", "parent": "body", "y": 40, "min": -20}],
         "animations": [{"name": "nod", "duration": 0.5, "tracks": [{"bone": "head", "keys": [[0, 0], [0.25, 10, 0, 2]]}]}]}]})";
    SkeletonRig rig;
    std::string error;
    ASSERT_TRUE(SkeletonRig::Parse(good, "zombie", rig, &error)) << error;
    ASSERT_EQ(rig.bones.size(), 2u);
    // Parsing keeps the rig's own units; the division by a hundred comes later, when the skeleton
    // is built.
    EXPECT_EQ(rig.bones[1].position, (Vec2{0, 40}));
    EXPECT_FLOAT_EQ(rig.bones[1].minAngle, -20);
    ASSERT_EQ(rig.animations.size(), 1u);
    // A key is time, angle, then an offset x and y that may be left out, as in the first key.
    EXPECT_EQ(rig.animations[0].tracks[0].keys[1].offset, (Vec2{0, 2}));

    struct Case {
        std::string json, rig, reason;
    };
    // Each text has one thing wrong, so the reason found is the one meant. An empty rig name is
    // accepted only where there is no choice: the good text holds two rigs and is refused, while a
    // text that is itself a single rig gets as far as its bones.
    const Case bad[] = {
        {"{not json", "", "not JSON"},
        {good, "vulture", "no rig named 'vulture'"},
        {good, "", "several rigs"},
        {R"({"bones": [{"name": "a", "parent": "ghost"}]})", "", "unknown bone 'ghost'"},
        {R"({"bones": [{"name": "a", "parent": "b"}, {"name": "b", "parent": "a"}]})", "", "own ancestor"},
        {R"({"bones": [{"name": "a"}, {"name": "a"}]})", "", "named twice"},
        {R"({"bones": [{"name": "a", "x": "left"}]})", "", "'x' must be a number"},
        {R"({"bones": [{"name": "a"}], "animations": [{"name": "z", "duration": 1, "tracks": [{"bone": "b", "keys": []}]}]})",
         "", "unknown bone 'b'"},
    };
    for (const Case& c : bad) {
        // Starts as a copy of the good rig, so a Parse that cleared or half filled its output
        // before failing would show in the bone count.
        SkeletonRig kept = rig;
        EXPECT_FALSE(SkeletonRig::Parse(c.json, c.rig, kept, &error)) << c.reason;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(kept.bones.size(), 2u); // nothing lost
    }
}

TEST(SkeletonRig, EveryZombieOfTheArtRigBuildsAndWalks) {
    const std::string path = std::string(MF_ASSET_DIR) + "/atlas/rig.json";
    std::vector<std::string> names;
    for (int i = 1; i <= 13; ++i)
        names.push_back(fmt::format("zombie_{:02d}", i));
    names.push_back("zombie_tutorial");
    for (const std::string& name : names) {
        SkeletonRig rig;
        std::string error;
        ASSERT_TRUE(SkeletonRig::Load(path, name, rig, &error)) << name << ": " << error;
        EXPECT_EQ(rig.bones.size(), 11u) << name;
        Scene scene;
        auto* sk = scene.CreateObject(name)->AddComponent<Skeleton>();
        ASSERT_TRUE(sk->Build(rig, &error)) << name << ": " << error;
        EXPECT_TRUE(sk->HasAnimation("walk"));
        sk->SetAnimation("walk", true);
        scene.Begin();
        RunSeconds(scene, 0.5f);
    }
    SkeletonRig rig;
    std::string error;
    EXPECT_FALSE(SkeletonRig::Load(path, "zombie_99", rig, &error));
    EXPECT_NE(error.find("zombie_99"), std::string::npos);
}

TEST(Skeleton, ARagdollFadedOutOfSightStopsWhereItIsAndGoesOnWhenShown) {
    Figure f;
    f.obj->SetPosition({0, 1}); // a metre up: it is still falling when it fades
    RunSeconds(f.scene, 0.1f);
    f.sk->ApplyRagdoll();
    RunSeconds(f.scene, 0.2f);
    auto sleeping = [&] {
        int n = 0;
        for (const Ref<Rigidbody2D>& rb : f.sk->ragdollBodies())
            n += rb->IsSleeping();
        return n;
    };
    ASSERT_EQ(sleeping(), 0);
    f.sk->SetColor(Color::White().WithAlpha(0.5f)); // half seen: it goes on falling
    RunSeconds(f.scene, 0.04f);
    EXPECT_EQ(sleeping(), 0);

    f.sk->SetColor(Color::White().WithAlpha(0));
    const float headY = f.bone("head")->position().y;
    RunSeconds(f.scene, 0.3f);
    EXPECT_EQ(sleeping(), int(f.sk->ragdollBodies().size()));
    EXPECT_EQ(f.bone("head")->position().y, headY); // nobody sees it, so nothing moves it

    f.sk->SetColor(Color::White());
    RunSeconds(f.scene, 0.3f);
    EXPECT_EQ(sleeping(), 0);
    EXPECT_LT(f.bone("head")->position().y, headY - 0.1f); // shown again, it falls on
}

namespace {
// A rig of its own: a root "body" and the bones named, each hanging from the one given.
SkeletonRig RigOf(const std::vector<std::pair<std::string, std::string>>& bones) {
    SkeletonRig rig;
    rig.name = "made";
    int order = 0;
    for (const auto& [name, parent] : bones) {
        BoneDef b;
        b.name = name;
        b.parent = parent;
        b.position = parent.empty() ? Vec2{0, 90} : Vec2{float(order % 3) * 6 - 6, 30};
        b.size = {14, 40 + float(order) * 2}; // later bones a little heavier
        b.pivot = {0.5f, 0.0f};
        b.order = order++;
        rig.bones.push_back(b);
    }
    return rig;
}

SkeletonRig ArtRig(const char* name) {
    SkeletonRig rig;
    std::string error;
    EXPECT_TRUE(SkeletonRig::Load(std::string(MF_ASSET_DIR) + "/atlas/rig.json", name, rig, &error)) << error;
    return rig;
}
} // namespace

// However many bones, a ragdoll is a few boxes: the trunk, and one per limb from its top bone
// down, never more than five; the bones without a box keep their pose on the box carrying them.
TEST(Skeleton, ARagdollIsOneBoxPerLimbAndTheTrunkAtMostFive) {
    struct Case {
        const char* what;
        SkeletonRig rig;
        size_t boxes, hinges;
        std::vector<std::pair<const char*, const char*>> riding; // bone, the bone it keeps still on
    };
    const Case cases[] = {
        {"the walker", Walker(), 5, 4, {{"head", "body"}}},
        {"a street zombie of the art",
         ArtRig("zombie_07"),
         5,
         4,
         {{"torso", "hip"},
          {"head", "hip"},
          {"arm_lower_front", "arm_upper_front"},
          {"leg_lower_back", "leg_upper_back"}}},
        {"eight legs",
         RigOf({{"body", ""},
                {"leg1", "body"},
                {"leg2", "body"},
                {"leg3", "body"},
                {"leg4", "body"},
                {"leg5", "body"},
                {"leg6", "body"},
                {"leg7", "body"},
                {"leg8", "body"}}),
         5,
         4,
         {{"leg1", "body"}, {"leg4", "body"}}}, // the lightest legs stay on the trunk
        {"one bone", RigOf({{"body", ""}}), 1, 0, {}},
    };
    for (const Case& c : cases) {
        Scene scene;
        scene.AddSystem(std::make_unique<PhysicsWorld>(scene));
        GameObject* obj = scene.CreateObject("figure");
        obj->SetPosition({0, 2});
        auto* sk = obj->AddComponent<Skeleton>();
        std::string error;
        ASSERT_TRUE(sk->Build(c.rig, &error)) << c.what << ": " << error;
        scene.Begin();
        RunSeconds(scene, 0.05f);
        auto apart = [&](const char* a, const char* b) {
            return Vec2::Distance(sk->Bone(a)->position(), sk->Bone(b)->position());
        };
        std::vector<float> before;
        for (const auto& [a, b] : c.riding)
            before.push_back(apart(a, b));
        GameObject* root = sk->Bone(c.rig.bones.front().name.c_str());
        const float rootY = root->position().y;
        sk->ApplyRagdoll();
        for (const Ref<Rigidbody2D>& rb : sk->ragdollBodies())
            rb->SetAngularVelocity(200); // tumbling, so a bone left loose would show
        RunSeconds(scene, 0.6f);
        EXPECT_EQ(sk->ragdollBodies().size(), c.boxes) << c.what;
        EXPECT_EQ(PhysicsWorld::Of(scene).BodyCount(), c.boxes) << c.what;
        EXPECT_EQ(PhysicsWorld::Of(scene).JointCount(), c.hinges) << c.what;
        EXPECT_LT(root->position().y, rootY - 1.0f) << c.what << " falls";
        for (size_t i = 0; i < c.riding.size(); ++i)
            EXPECT_NEAR(apart(c.riding[i].first, c.riding[i].second), before[i], 1e-3f)
                << c.what << ": " << c.riding[i].first;
    }
}

// Settled, a ragdoll leaves physics: lying, it stays as it lies; still thrown through the air, it
// flies on as one picture along its arc and lies where it comes down.
TEST(Skeleton, ASettledRagdollLeavesPhysicsAndLiesWhereItComesDown) {
    struct Case {
        const char* what;
        Vec2 throwVelocity;
        float settleAfter;
        bool flies;
    };
    const Case cases[] = {
        {"fallen on the floor", {1.5f, 0}, 2.0f, false},
        {"thrown up by a bomb", {1.5f, 6}, 0.1f, true},
    };
    for (const Case& c : cases) {
        Figure f;
        RunSeconds(f.scene, 0.05f);
        f.sk->ApplyRagdoll();
        for (const Ref<Rigidbody2D>& rb : f.sk->ragdollBodies())
            rb->SetVelocity(c.throwVelocity);
        RunSeconds(f.scene, c.settleAfter);
        ASSERT_EQ(PhysicsWorld::Of(f.scene).BodyCount(), 5u + 1) << c.what; // and the floor
        const float groundY = -1;
        f.sk->SettleRagdoll(groundY);
        EXPECT_TRUE(f.sk->ragdollSettled());
        const Vec2 head = f.bone("head")->position();
        RunSeconds(f.scene, 0.2f);
        EXPECT_EQ(PhysicsWorld::Of(f.scene).BodyCount(), 1u) << c.what << ": only the floor is left";
        EXPECT_EQ(f.bone("head")->position() != head, c.flies) << c.what;
        RunSeconds(f.scene, 3);
        float lowest = 1e9f; // of the sprites' corners
        for (size_t i = 0; i < f.sk->bones().size(); ++i) {
            const Rect r = f.sk->BoneRect(i);
            for (Vec2 p :
                 {Vec2{r.x, r.y}, Vec2{r.x + r.w, r.y}, Vec2{r.x, r.y + r.h}, Vec2{r.x + r.w, r.y + r.h}})
                lowest = std::min(lowest, f.sk->bones()[i]->TransformPoint(p).y);
        }
        EXPECT_GT(lowest, groundY - 0.2f) << c.what << ": it comes down on the street, not through it";
        EXPECT_LT(lowest, groundY + 0.2f) << c.what;
        const Vec2 lying = f.bone("head")->position();
        RunSeconds(f.scene, 0.5f);
        EXPECT_EQ(f.bone("head")->position(), lying) << c.what << ": down, it lies still";
        f.sk->SetColor(Color::White().WithAlpha(0)); // the fade's end wakes nothing
        f.sk->SetColor(Color::White());
        EXPECT_EQ(PhysicsWorld::Of(f.scene).BodyCount(), 1u) << c.what;
    }
}

// Nothing but a drawing reads a walking figure's bones, so frames nobody sees do not pose them:
// a bone held from before stays put while the walk's clock runs. Drawn, or asked for through the
// skeleton, the bones stand exactly where posing every frame would have put them (a twin figure
// asked after each frame is the measure), and a ragdoll starts from that same pose.
TEST(Skeleton, UnseenFramesLeaveTheBonesUntilADrawingOrAQuestion) {
    static const bool Ready = platform::Init(true, nullptr);
    ASSERT_TRUE(Ready);
    std::string err;
    auto renderer = Renderer::CreateOffscreen(&err);
    ASSERT_TRUE(renderer) << err;

    struct Case {
        const char* how;
        std::function<void(Figure&, Renderer&)> look;
    };
    const Case cases[] = {
        {"drawn", [](Figure& f, Renderer& r) { r.Draw(f.scene); }},
        {"asked for", [](Figure& f, Renderer&) { f.sk->bones(); }},
        {"ragdolled", [](Figure& f, Renderer&) { f.sk->ApplyRagdoll(); }},
    };
    for (const Case& c : cases) {
        Figure unseen, twin;
        unseen.sk->SetAnimation("walk", true);
        twin.sk->SetAnimation("walk", true);
        const std::vector<GameObject*> held = unseen.sk->bones(); // what a renderer would hold
        const size_t leg =
            size_t(std::find_if(held.begin(), held.end(), [](GameObject* b) { return b->name == "legL"; }) -
                   held.begin());
        ASSERT_LT(leg, held.size());
        const float standing = held[leg]->localRotation;
        for (int i = 0; i < 20; ++i) { // a quarter of the walk's cycle
            unseen.scene.Frame(0.01);
            twin.scene.Frame(0.01);
            twin.sk->bones();
        }
        EXPECT_EQ(held[leg]->localRotation, standing) << c.how << ": posed unseen";
        ASSERT_GT(std::fabs(twin.bone("legL")->localRotation - standing), 20) << c.how;
        c.look(unseen, *renderer);
        for (size_t i = 0; i < held.size(); ++i) {
            EXPECT_EQ(held[i]->localRotation, twin.sk->bones()[i]->localRotation)
                << c.how << ": " << held[i]->name;
            EXPECT_EQ(held[i]->localPosition, twin.sk->bones()[i]->localPosition)
                << c.how << ": " << held[i]->name;
        }
    }
}
