/*
 * Turns a figure into loose bones and throws them. ApplyRagdoll has to run before the velocities
 * are set, because it is what gives the bones their bodies.
 */
#include "platform/anim/RagdollLauncher.h"

#include "platform/anim/Skeleton.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

#include <cmath>

namespace mf {
void RagdollLauncher::Launch() {
    GameObject* self = gameObject();
    auto* skeleton = self->GetComponent<Skeleton>();
    if (!skeleton) return;
    // The figure's own body would hold the bones up: it goes, and the bones fly on their own.
    for (auto& c : self->components()) {
        Component* comp = c.get();
        if (dynamic_cast<Rigidbody2D*>(comp) || dynamic_cast<Collider2D*>(comp)) {
            comp->SetEnabled(false);
            scene().Destroy(comp);
        }
    }
    skeleton->ApplyRagdoll();
    // The sign of x is dropped so the range runs from low to high: both 3 and -3 draw between -3
    // and 3.
    const float vx = std::fabs(launchVelocity.x);
    const Vec2 v{scene().random.Range(-vx, vx), launchVelocity.y};
    // Drawn once, before the loop, so all bones turn the same way.
    const float w = spin == 0 ? 0 : (scene().random.Value() < 0.5f ? -spin : spin);
    for (GameObject* bone : skeleton->bones())
        if (auto* rb = bone->GetComponent<Rigidbody2D>()) {
            rb->SetVelocity(v);
            rb->SetAngularVelocity(w);
        }
}
} // namespace mf
