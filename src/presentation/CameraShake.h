#pragma once
// The screen shake when a zombie reaches the house: the camera's animator plays its state "Shake"
// from the start.
#include "platform/core/Component.h"
#include "platform/core/Published.h"
#include "platform/core/Ref.h"

namespace mf {
class Animator;

class CameraShake : public Component {
  public:
    // The camera's shake, published at set-up.
    static inline Published<CameraShake> Instance{"CameraShake"};
    Ref<Animator> anim;

    void PlayAnimation();

    void Awake() override { Instance.Publish(this); }
    void Start() override;
};
} // namespace mf
