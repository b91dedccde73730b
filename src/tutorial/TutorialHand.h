#pragma once
// The tutorial's hand pointer: a gloved finger whose tip is the point it shows, with its four
// moves. Its states, in this order (the tutorial reads the loop times by index): "ClickAnimation"
// (taps on the spot), "MouseMergeAnimation", "MouseMovingUp" and "MouseMovingUpSecondAnimation"
// (each drags from the spot toward a target, made for the target where the hand is shown).
#include "platform/anim/AnimationClip.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"

namespace mf::tutorial_hand {
// The finger's picture under its holder, placed so that the fingertip is the holder's origin.
inline constexpr Vec2 FingerRest{34, -79};
inline constexpr float DragSeconds = 1.6f;

AnimationClip Click();
// Pressed at the spot, moved by `offset` (the holder's own pixels), lifted and faded, over and over.
AnimationClip Drag(const char* name, Vec2 offset);
// "Mouse": the holder with its finger and its animator.
Template Make();
} // namespace mf::tutorial_hand
