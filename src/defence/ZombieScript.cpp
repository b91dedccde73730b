/*
 * Takes health off a struck zombie and, once none is left, goes from DecreaseHealth through
 * EnableRagdoll to DestroyZombie, which drops it from the live list and schedules its removal.
 */
#include "defence/ZombieScript.h"

#include "defence/Spawner.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

#include <algorithm>

namespace mf {
// Until zombies walk the street these do the least a projectile or a bomb needs of them.
void ZombieScript::DecreaseHealth(float Damage, Vec2, Collider2D*) {
    if (EnableRagdollCalled) return;
    property.Health -= Damage;
    if (property.Health <= 0.0f) EnableRagdoll(true);
}

void ZombieScript::Hit() {}

void ZombieScript::EnableRagdoll(bool IncreaseMoney) {
    if (EnableRagdollCalled) return;
    DestroyZombie(IncreaseMoney);
    EnableRagdollCalled = true;
}

void ZombieScript::DestroyZombie(bool) {
    // Entries whose zombie is already gone are swept out along with this one.
    if (property.zombies)
        std::erase_if(*property.zombies,
                      [this](const Ref<GameObject>& z) { return !z || z.get() == gameObject(); });
    // Off the list at once, the object itself lasts 2 s more.
    scene().Destroy(gameObject(), 2.0f);
}

void ZombieScript::DestroyZombieImmediately() {
    if (property.zombies)
        std::erase_if(*property.zombies,
                      [this](const Ref<GameObject>& z) { return !z || z.get() == gameObject(); });
    scene().Destroy(gameObject());
}
} // namespace mf
