/*
 * Runs one endless routine that takes turns between the looped idle animation and a special one,
 * each wait lasting as long as the animation just started.
 */
#include "presentation/Vulture.h"

#include "platform/anim/Skeleton.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace mf {
void Vulture::Start() {
    vultureSkeleton = gameObject()->GetComponent<Skeleton>();
    StartRoutine(Bird());
}

Routine Vulture::Bird() {
    while (true) {
        co_await Wait(time);
        Skeleton* bird = vultureSkeleton.get();
        if (!bird || animationsName.size() < 3) continue;
        // The flag starts false, so with the defaults the idle loop starts at 15 s and the first
        // special animation at 30 s.
        if (idleAnimation) {
            index = scene().random.Range(1, 3);
            time = bird->AnimationDuration(animationsName[size_t(index)]);
            bird->SetAnimation(animationsName[size_t(index)], false);
            idleAnimation = false;
        } else {
            idleAnimation = true;
            time = IdleSeconds;
            index = 0;
            bird->SetAnimation(animationsName[0], true);
        }
    }
}
} // namespace mf
