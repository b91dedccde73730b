#pragma once
// The street's editor-set values: the zombie templates (one per rig of the art, with what each
// is worth, how tough and how quick it is) and the three curves that pace the spawner. The
// scene's loader reads them from data/zombies.json and checks every field.
#include "platform/core/Curve.h"

#include <cstdint>
#include <string>
#include <vector>

namespace mf {
struct ZombieTemplateData {
    std::string name; // the template's name, which the save stores, and the rig it is drawn with
    uint64_t price = 0;
    float health = 0.0f;
    float speed = 0.0f; // world units per second, before the walk factor 1.4
};

struct ZombieData {
    std::vector<ZombieTemplateData> templates;
    // The opening tutorial's zombie: drawn with the rig of the template of that name, with its
    // own price, health and speed.
    ZombieTemplateData firstZombie;
    // World scale of a zombie copy: the rigs are drawn at this share of their pixel size.
    float scale = 1.0f;
    // Base interval in seconds over the spawn index (the buffer counted in reference zombies).
    Curve spawnInterval;
    // Seconds taken off the interval over the number of live zombies (negative: added).
    Curve spawnIntervalByLiveZombies;
    // Width in seconds of the random spread added to the interval, over the number of live zombies.
    Curve minOffset;
};
} // namespace mf
