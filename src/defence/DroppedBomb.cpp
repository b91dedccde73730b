/*
 * On touching the floor, the bomb plays its effect once, kills the live zombies within reach
 * through their ragdolls, and then destroys its own object.
 */
#include "defence/DroppedBomb.h"

#include "defence/Zombie.h"
#include "defence/ZombieSpawner.h"
#include "platform/anim/RagdollLauncher.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Collision2D.h"

#include <vector>

namespace mf {
void DroppedBomb::OnCollisionEnter2D(const Collision2D& collision) {
    if (collision.otherTag == "Floor") Explode();
}

void DroppedBomb::Explode() {
    // Further floor contacts do nothing, so one bomb cannot play its effect or kill twice.
    if (exploded_) return;
    exploded_ = true;
    const Vec2 at = gameObject()->position();
    if (ParticleSystem* explosion = particleExplosion.get()) explosion->PlayCopyAt(at, 0);
    // Collect first, kill after: each death takes the zombie off the list being walked.
    std::vector<Ref<Zombie>> caught;
    for (const Ref<GameObject>& z : ZombieSpawner::Instance->liveZombies) {
        if (!z) continue;
        const float x = z->position().x;
        // Only x counts, edges included: a bomb at x 3 with radius 2 catches zombies from 1 to 5,
        // whatever their height.
        if (x >= at.x - radius && x <= at.x + radius)
            if (auto* zombie = z->GetComponent<Zombie>()) caught.emplace_back(zombie);
    }
    for (const Ref<Zombie>& zombie : caught) {
        if (!zombie) continue;
        zombie->EnableRagdoll(false);
        if (auto* launcher = zombie->gameObject()->GetComponent<RagdollLauncher>()) launcher->Launch();
    }
    scene().Destroy(gameObject());
}
} // namespace mf
