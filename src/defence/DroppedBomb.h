#pragma once
// A bomb dropped on the street: on the ground it explodes and kills every zombie within its
// radius across, paying nothing for them.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace mf {
class ParticleSystem;

class DroppedBomb : public Component {
  public:
    // Falls through zombies, projectiles and the fallen onto the floor: the layer the scene
    // controller keeps apart from all of them.
    static constexpr int Layer = 14;
    Ref<ParticleSystem> particleExplosion;
    float radius = 2.0f;

    void OnCollisionEnter2D(const Collision2D& collision) override;

  private:
    void Explode();
    bool exploded_ = false;
};
} // namespace mf
