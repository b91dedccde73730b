// The vulture over the street, in a bare scene with its real rig.
#include "presentation/Vulture.h"
#include "platform/anim/Skeleton.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

#include "support/SceneFrames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace mf;

TEST(Vulture, IdlesFifteenSecondsBetweenSpecialAnimationsPlayedOnceThrough) {
    SkeletonRig rig;
    std::string error;
    ASSERT_TRUE(SkeletonRig::Load(std::string(MF_ASSET_DIR) + "/atlas/vulture.json", "vulture", rig, &error))
        << error;
    Scene s(5);
    GameObject* bird = s.CreateObject("Vulture");
    auto* sk = bird->AddComponent<Skeleton>();
    ASSERT_TRUE(sk->Build(rig, &error)) << error;
    for (const char* name : {"idle", "flap", "look"})
        EXPECT_GT(sk->AnimationDuration(name), 0.5f) << name;
    sk->SetAnimation("idle", true);
    auto* script = bird->AddComponent<Vulture>();
    script->animationsName = {"idle", "flap", "look"};
    s.Begin();

    // Every wake of the bird's routine (it flips idleAnimation each time): what it set, and when.
    struct Change {
        std::string name;
        double at;
    };
    std::vector<Change> changes{{"idle", 0}};
    bool idle = script->idleAnimation;
    for (int frame = 0; frame < 20000; ++frame) {
        test::RunFrames(s, 1);
        if (script->idleAnimation == idle) continue;
        idle = script->idleAnimation;
        changes.push_back({sk->animationName(), s.time.time});
    }
    // The scene's idle for 15 s, the script's own idle for 15 s, then special and idle by turns.
    ASSERT_GE(changes.size(), 8u);
    EXPECT_EQ(changes[1].name, "idle");
    EXPECT_NEAR(changes[1].at, 15.0, 0.02);
    for (size_t i = 2; i < changes.size(); ++i) {
        const bool special = i % 2 == 0;
        const double lasted = changes[i].at - changes[i - 1].at;
        if (special) {
            EXPECT_NE(changes[i].name, "idle") << i;
            EXPECT_NEAR(lasted, 15.0, 0.02) << "idle before " << i;
        } else {
            EXPECT_EQ(changes[i].name, "idle") << i;
            EXPECT_NEAR(lasted, sk->AnimationDuration(changes[i - 1].name), 0.02) << changes[i - 1].name;
        }
    }
}
