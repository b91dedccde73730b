#pragma once
// The board's editor-set values: the 35-level catalog, the tile layout, the boxes and the free-box
// timings. The scene's loader reads them from data/ and checks every field.
#include "board/UnitType.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace mf {
// One catalog entry's editor-set values; index i of the catalog is level i + 1.
struct UnitData {
    UnitType type = UnitType::None;
    float price = 0.0f;                    // starting coin price, before any purchase or discount
    uint64_t earningPerSecond = 0;         // added to the board's earning while the unit stands there
    float damage = 0.0f;                   // of one shot
    float rateOfFire = 0.0f;               // shots per second
    std::string sprite;                    // picture of the unit template
    float scale = 1.0f;                    // its resting scale on a tile
    std::array<float, 3> positionOnTile{}; // offset from the tile centre, world units
    std::string startShootingParticle;
    std::string hitZombieParticle;
};

// Pause between two free boxes, in seconds, before the difficulty factor divides it.
struct UnitSpawnerTimings {
    float minimumInterval = 0.0f;
    float maximumInterval = 0.0f;
};

struct BoxData {
    float timeToOpenBox = 0.0f; // seconds before a box opens by itself
    float scale = 1.0f;
    std::array<float, 3> positionOnTile{};
};

// A point on the logical 1080 x 1920 screen, origin top left.
struct ScreenPoint {
    float x = 0.0f;
    float y = 0.0f;
};

struct BoardLayout {
    float tileSize = 0.0f;          // side of a tile, screen pixels
    std::vector<ScreenPoint> tiles; // tile centres in child order: the first five open first
    ScreenPoint createButton;       // the buy button under the board
    ScreenPoint trash;
};
} // namespace mf
