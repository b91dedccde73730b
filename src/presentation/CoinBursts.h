#pragma once
// The coin bursts where a zombie is killed: a pool of particle systems (this object's children)
// that grows by copies of one template as kills come quicker than bursts end, up to 45.
#include "platform/core/Component.h"
#include "platform/core/Published.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"

#include <vector>

namespace mf {
class ParticleSystem;

class CoinBursts : public Component {
  public:
    // The scene's one pool, published at set-up: every kill bursts from it.
    static inline Published<CoinBursts> Instance{"CoinBursts"};
    static constexpr size_t MaxPool = 45;
    static constexpr float BurstSeconds = 1.0f;

    Template objectToSpawn;
    std::vector<Ref<ParticleSystem>> particles;

    // A burst 0.4 above the position; none when all 45 are busy.
    void FindAvailableParticles(Vec2 position);
    Routine PlayParticle(Ref<ParticleSystem> system, Vec2 position);
    // Bursts playing now.
    int Busy() const;

    void Awake() override { Instance.Publish(this); }
    void Start() override;
};
} // namespace mf
