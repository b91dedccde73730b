/*
 * Hands its settings to the object's Skeleton, which does the timing and tinting itself.
 */
#include "platform/anim/HurtFlash.h"

#include "platform/anim/Skeleton.h"
#include "platform/core/GameObject.h"

namespace mf {
void HurtFlash::Flash() {
    if (auto* sk = gameObject()->GetComponent<Skeleton>()) sk->Flash(flashColor, flashCount, interval);
}
} // namespace mf
