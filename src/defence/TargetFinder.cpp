#include "defence/TargetFinder.h"

#include "defence/ZombieSpawner.h"
#include "platform/core/GameObject.h"

namespace mf {
GameObject* TargetFinder::FindZombies() const {
    const auto& zombies = ZombieSpawner::Instance->liveZombies;
    if (zombies.empty()) return nullptr;
    // Half the screen in whole pixels, as the street has always counted it.
    const int half = ScreenWidth / 2;
    float bound = float(half);
    GameObject* target = nullptr;
    for (const Ref<GameObject>& ref : zombies) {
        GameObject* z = ref.get();
        if (!z) continue;
        // Strictly less: of two at the same x the earlier in the list stays the target.
        if (z->localPosition.x < bound) {
            target = z;
            bound = z->localPosition.x;
        }
    }
    return target;
}
} // namespace mf
