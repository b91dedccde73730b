#include "platform/anim/Animator.h"
#include "platform/core/Scene.h"
#include "platform/render/SpriteRenderer.h"

#include "support/SceneFrames.h"

#include <gtest/gtest.h>

using namespace mf;
using mf::test::RunSeconds;

namespace {
// A panel that is hidden, slides in on "Open", stays while "Shown" is true and then slides out.
struct Panel {
    Scene scene;
    GameObject* obj;
    GameObject* label;
    Animator* anim;

    Panel() {
        obj = scene.CreateObject("panel");
        label = scene.CreateObject("Text", scene.CreateObject("Frame", obj));
        label->AddComponent<SpriteRenderer>("label");
        anim = obj->AddComponent<Animator>();
        AnimationClip hidden{"Hidden", 0.5f, true};
        hidden.Position({{0, {0, -10}}});
        AnimationClip show{"Show", 1.0f, false};
        show.Position({{0, {0, -10}}, {1, {0, 0}}}).Alpha({{0, 0}, {0.5f, 1}}, "Frame/Text");
        AnimationClip stay{"Stay", 2.0f, true};
        stay.Rotation({{0, 0}, {2, 360}});
        AnimationClip hide{"Hide", 0.25f, false};
        hide.Scale({{0, {1, 1}}, {0.25f, {0, 0}}});
        anim->AddState("Hidden", hidden);
        anim->AddState("Show", show);
        anim->AddState("Stay", stay);
        anim->AddState("Hide", hide);
        anim->AddTransition(AnimatorTransition::OnTrigger("Hidden", "Show", "Open"));
        anim->AddTransition(AnimatorTransition::AtEnd("Show", "Stay"));
        anim->AddTransition(AnimatorTransition::OnBool("Stay", "Hide", "Shown", false));
        anim->AddTransition(AnimatorTransition::AtEnd("Hide", "Hidden"));
        anim->SetBool("Shown", true);
        scene.Begin();
    }
};
} // namespace

TEST(Animator, ClipLengthsFollowTheOrderStatesWereAdded) {
    Panel p;
    EXPECT_EQ(p.anim->GetClipLengths(), (std::vector<float>{0.5f, 1.0f, 2.0f, 0.25f}));
    EXPECT_TRUE(p.anim->IsPlaying("Hidden")); // the first state is the default
}

TEST(Animator, TriggersBoolsAndClipEndsMoveBetweenStates) {
    Panel p;
    RunSeconds(p.scene, 1); // nothing fires on its own while hidden
    EXPECT_EQ(p.anim->CurrentState(), "Hidden");
    EXPECT_EQ(p.obj->localPosition, (Vec2{0, -10}));

    p.anim->SetTrigger("Open");
    RunSeconds(p.scene, 0.01f);
    EXPECT_EQ(p.anim->CurrentState(), "Show");
    RunSeconds(p.scene, 0.25f); // a quarter of the way in, the label half faded in
    EXPECT_NEAR(p.obj->localPosition.y, -7.4f, 0.15f);
    EXPECT_NEAR(p.label->GetComponent<SpriteRenderer>()->color.a, 0.52f, 0.03f);

    RunSeconds(p.scene, 0.8f); // the show clip ends and hands over by itself
    EXPECT_EQ(p.anim->CurrentState(), "Stay");
    EXPECT_EQ(p.obj->localPosition, (Vec2{0, 0}));
    RunSeconds(p.scene, 3); // a looping state stays
    EXPECT_EQ(p.anim->CurrentState(), "Stay");

    p.anim->SetBool("Shown", false);
    RunSeconds(p.scene, 0.01f);
    EXPECT_EQ(p.anim->CurrentState(), "Hide");
    RunSeconds(p.scene, 0.3f);
    EXPECT_EQ(p.anim->CurrentState(), "Hidden");

    // A trigger reset before it is seen does nothing.
    p.anim->SetTrigger("Open");
    p.anim->ResetTrigger("Open");
    RunSeconds(p.scene, 0.1f);
    EXPECT_EQ(p.anim->CurrentState(), "Hidden");
}

TEST(Animator, PlayStartsAStateOverAndDisablingPausesIt) {
    Panel p;
    p.anim->Play("Stay");
    RunSeconds(p.scene, 0.5f);
    EXPECT_NEAR(p.obj->localRotation, 90, 2);
    p.anim->SetEnabled(false);
    RunSeconds(p.scene, 0.5f);
    EXPECT_NEAR(p.obj->localRotation, 90, 2);
    p.anim->SetEnabled(true);
    RunSeconds(p.scene, 0.5f);
    EXPECT_NEAR(p.obj->localRotation, 180, 2);
    p.anim->Play("Stay");
    EXPECT_EQ(p.obj->localRotation, 0);
    EXPECT_FLOAT_EQ(p.anim->StateTime(), 0);
}
