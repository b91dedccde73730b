#pragma once
// The screen shake when a zombie reaches the house: the camera's animator plays its state "Shake"
// from the start.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace mf {
class Animator;

class ShakeScriprt : public Component {
  public:
    Ref<Animator> anim;

    void PlayAnimation();

    void Start() override;
};
} // namespace mf
