#pragma once
// The waves' and the rescue helicopter's editor-set values: what each wave level sends, part by
// part, how long the timer runs before each level and how a lost wave shortens it, and the
// helicopter's bombs and bombing flight. The scene's loader reads them from data/waves.json and
// data/helicopter.json and checks every field.
#include <cstdint>
#include <string>
#include <vector>

namespace mf {
// A row of zombies of one template in a wave part: count of them, the first at x and each next
// spacing further right (the zombie parent's units, logical px; the street's spawn line is 620).
struct WaveGroupData {
    std::string zombie;
    int32_t count = 1;
    float x = 620.0f;
    float spacing = 0.0f;
};

// A part walks in as one: its groups, in order.
struct WavePartData {
    std::vector<WaveGroupData> groups;
};

struct WaveTemplateData {
    std::vector<WavePartData> parts; // in release order
};

struct WaveData {
    // Seconds before the wave of level L, at L - 1.
    std::vector<int32_t> timeToNextWave;
    // The timer's multipliers, one further along after each loss in a row.
    std::vector<float> timeCoefficient;
    // The wave of level L, at L - 1.
    std::vector<WaveTemplateData> waves;
};

struct FlightKey {
    float time = 0.0f; // seconds into the bombing flight
    float x = 0.0f;    // world units
    float y = 0.0f;
};

struct HelicopterData {
    // Where each bomb hangs under the helicopter, world units from its centre, in release order.
    struct Bomb {
        float x = 0.0f;
        float y = 0.0f;
    };
    std::vector<Bomb> bombs;
    // The bombing flight (its last key is its length): where the helicopter is along it.
    std::vector<FlightKey> bombing;
};
} // namespace mf
