#pragma once
// Three float32s: a position or direction as the game stores and moves it (zombie positions, offsets).
// Kept a plain aggregate so it copies freely and can be saved bit for bit.
#include "platform/core/Math.h"

namespace mf {
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    bool operator==(const Vector3&) const = default;
};

// The x and y of a stored position or scale, as the 2D transforms take them.
inline Vec2 Flat(const Vector3& v) {
    return {v.x, v.y};
}
} // namespace mf
