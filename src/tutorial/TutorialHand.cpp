/*
 * Builds the looping clips of the hand pointer and the template that plays them. The clips move
 * the child "Finger" and leave the holder alone, so the tutorial can place the holder at a world
 * point while the finger plays around it.
 */
#include "tutorial/TutorialHand.h"

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/ui/UiFactory.h"

namespace mf::tutorial_hand {
// The finger goes down from 0 to 0.3 s, stays pressed until 0.45, is back up at 0.7 and rests
// until the loop restarts at 0.9.
AnimationClip Click() {
    AnimationClip c{"ClickAnimation", 0.9f, true};
    const Vec2 down = FingerRest + Vec2{-6, 10};
    c.Position({{0.0f, FingerRest}, {0.3f, down}, {0.45f, down}, {0.7f, FingerRest}}, "Finger");
    c.Scale({{0.0f, {1, 1}}, {0.3f, {0.88f, 0.88f}}, {0.45f, {0.88f, 0.88f}}, {0.7f, {1, 1}}}, "Finger");
    return c;
}

AnimationClip Drag(const char* name, Vec2 offset) {
    AnimationClip c{name, DragSeconds, true};
    const Vec2 end = FingerRest + offset;
    c.Position({{0.0f, FingerRest}, {0.25f, FingerRest}, {1.15f, end}, {1.6f, end}}, "Finger");
    c.Scale({{0.0f, {1, 1}}, {0.2f, {0.88f, 0.88f}}, {1.2f, {0.88f, 0.88f}}, {1.35f, {1, 1}}}, "Finger");
    // The fade ends at 1.6 s, just as the loop starts over, so the finger's jump back to its start
    // is not seen.
    c.Alpha({{0.0f, 0.0f}, {0.12f, 1.0f}, {1.3f, 1.0f}, {1.6f, 0.0f}}, "Finger");
    return c;
}

Template Make() {
    return Template{
        "Mouse", [](Scene& s, GameObject* parent) {
            GameObject* holder = s.CreateObject("Mouse", parent);
            GameObject* finger =
                MakeImage(s, holder, "Finger", "hand", {150, 174}, FingerRest, Color::Rgb(255, 255, 255));
            finger->GetComponent<Image>()->raycastTarget = false;
            auto* a = holder->AddComponent<Animator>();
            a->AddState("ClickAnimation", Click());
            // With a zero offset the finger presses without travelling; PutHand swaps in clips
            // with the real offset for a drag.
            a->AddState("MouseMergeAnimation", Drag("MouseMergeAnimation", {0, 0}));
            a->AddState("MouseMovingUp", Drag("MouseMovingUp", {0, 0}));
            a->AddState("MouseMovingUpSecondAnimation", Drag("MouseMovingUpSecondAnimation", {0, 0}));
            a->AddTransition(
                AnimatorTransition::OnTrigger("MouseMovingUp", "MouseMovingUp", "MovingUpTrigger"));
            a->AddTransition(AnimatorTransition::OnTrigger("MouseMovingUpSecondAnimation",
                                                           "MouseMovingUpSecondAnimation",
                                                           "MouseMovingUpSecondTrigger"));
            return holder;
        }};
}
} // namespace mf::tutorial_hand
