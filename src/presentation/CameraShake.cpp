#include "presentation/CameraShake.h"

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"

namespace mf {
void CameraShake::Start() {
    anim = gameObject()->GetComponent<Animator>();
}

void CameraShake::PlayAnimation() {
    // A zombie may get through before this has started.
    if (!anim) anim = gameObject()->GetComponent<Animator>();
    if (Animator* a = anim.get()) a->Play("Shake");
}
} // namespace mf
