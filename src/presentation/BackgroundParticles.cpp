/*
 * Gathers the children's particle systems once at start, then an endless routine plays a random
 * one after each wait.
 */
#include "presentation/BackgroundParticles.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/particles/ParticleSystem.h"

namespace mf {
void BackgroundParticles::Start() {
    particles.clear();
    for (GameObject* child : gameObject()->children())
        if (auto* system = child->GetComponent<ParticleSystem>()) particles.emplace_back(system);
    StartRoutine(PlayNowAndThen());
}

Routine BackgroundParticles::PlayNowAndThen() {
    while (true) {
        co_await Wait(IntervalSeconds);
        // The wait comes first, so an empty list still suspends on each round instead of spinning.
        if (particles.empty()) continue;
        if (ParticleSystem* system = particles[size_t(scene().random.Range(0, int(particles.size())))].get())
            system->Play();
    }
}
} // namespace mf
