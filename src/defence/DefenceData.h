#pragma once
// The house's and the shooters' editor-set values: where the house stands, its four levels with
// their windows, and how each level's shooter throws. The scene's loader reads them from data/
// (the window places from the art's own house file) and checks every field.
#include "board/BoardData.h"

#include <string>
#include <vector>

namespace mf {
// Logical px from the house picture's pivot (the middle of its bottom edge), y up.
struct WindowPlace {
    float x = 0.0f;
    float y = 0.0f;
};

struct HouseData {
    std::string sprite;
    std::vector<WindowPlace> windows; // in window order
};

// One family of throwers: the levels from firstLevel to lastLevel throw the same projectile.
struct ShooterData {
    int firstLevel = 1;
    int lastLevel = 1;
    std::string projectile;      // its picture
    float speed = 1.0f;          // flight time, seconds: also how far ahead the aim leads
    bool randomRotation = false; // spun at launch
    float randomRotationForce = 0.0f;
    bool rotationInMovementDirection = false; // points along its flight
    float timeToDestroy = 2.0f;               // seconds from its first contact to its end
};

struct DefenceData {
    ScreenPoint house;             // where the house stands (its pivot)
    std::vector<HouseData> houses; // level 1 first
    std::vector<ShooterData> shooters;
    float projectileGravityScale = 2.0f;
    float bombRadius = 2.0f;
};
} // namespace mf
