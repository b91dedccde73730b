#pragma once
// Three float32s: a position or direction as the game stores and moves it (zombie positions, offsets).
// Kept a plain aggregate so it copies freely and can be saved bit for bit.

namespace mf {
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    bool operator==(const Vector3&) const = default;
};
} // namespace mf
