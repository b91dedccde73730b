#include "presentation/CoinBursts.h"

#include "platform/core/GameObject.h"
#include "platform/particles/ParticleSystem.h"

namespace mf {
void CoinBursts::Start() {
    std::vector<ParticleSystem*> found;
    gameObject()->GetComponentsInChildren(found, true);
    particles.assign(found.begin(), found.end());
}

void CoinBursts::FindAvailableParticles(Vec2 position) {
    for (const Ref<ParticleSystem>& entry : particles) {
        ParticleSystem* system = entry.get();
        if (!system) continue;
        if (!system->gameObject()->activeSelf()) {
            StartRoutine(PlayParticle(system, position));
            return;
        }
        if (particles.size() >= MaxPool) continue;
        // A busy burst and room in the pool: a new copy joins it. The new copy plays here, so the
        // busy one finishes its own burst where its zombie fell instead of jumping over.
        GameObject* copy = scene().Instantiate(objectToSpawn, gameObject());
        ParticleSystem* fresh = copy ? copy->GetComponentInChildren<ParticleSystem>(true) : nullptr;
        if (!fresh) return;
        particles.emplace_back(fresh);
        StartRoutine(PlayParticle(fresh, position));
        return;
    }
}

Routine CoinBursts::PlayParticle(Ref<ParticleSystem> system, Vec2 position) {
    if (!system) co_return;
    GameObject* o = system->gameObject();
    o->SetPosition(position + Vec2{0.0f, 0.4f});
    o->SetActive(true);
    system->Play();
    co_await Wait(BurstSeconds);
    if (system) system->gameObject()->SetActive(false);
}

int CoinBursts::Busy() const {
    int n = 0;
    for (const Ref<ParticleSystem>& p : particles)
        if (p && p->gameObject()->activeSelf()) ++n;
    return n;
}
} // namespace mf
