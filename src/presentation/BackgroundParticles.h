#pragma once
// Life in the street's background: every 5 s one of the particle systems under this object
// (fireflies by the lamp, dust on the road, a twinkle in the sky), chosen at random, plays.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <vector>

namespace mf {
class ParticleSystem;

class BackgroundParticles : public Component {
  public:
    static constexpr float IntervalSeconds = 5.0f;

    // The particle system of each child, in child order.
    std::vector<Ref<ParticleSystem>> particles;

    void Start() override;

  private:
    Routine PlayNowAndThen();
};
} // namespace mf
