#pragma once
// What a zombie is worth and how tough and quick it is. Every zombie copy has its own.
#include "platform/core/Ref.h"

#include <cstdint>
#include <vector>

namespace mf {
class GameObject;

struct ZombieStats {
    // The live-zombie list this zombie belongs to: the spawner's, shared, not owned.
    std::vector<Ref<GameObject>>* zombies = nullptr;
    uint64_t price = 0;
    float health = 0.0f;
    // Walking speed before the walk factor 1.4, in world units per second: a zombie covers
    // Speed x 1.4 world units (Speed x 140 logical pixels) a second.
    float speed = 0.0f;
};
} // namespace mf
