/*
 * Plain float arithmetic passed by value, where only += and -= change a vector in place and only
 * Clamp01 limits its input, so a zero divisor or an out-of-range blend factor carries through to
 * the result.
 */
#pragma once
// Small value types the engine and the game pass around: 2D vectors, rectangles, colours.
#include <algorithm>
#include <cmath>

namespace mf {
struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x, float y) : x(x), y(y) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    // Exact, component by component, with no tolerance for rounding.
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
    // t is not clamped: from (0, 0) to (10, 0), 1.5 gives (15, 0).
    static Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
    // Component-wise product, for scales.
    constexpr Vec2 Scaled(Vec2 s) const { return {x * s.x, y * s.y}; }
};

struct Rect {
    float x = 0, y = 0, w = 0, h = 0; // x, y: lower-left corner (y up)
    // All four edges count as inside, so a point on the border of two touching rectangles is in
    // both; a negative w or h contains nothing.
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    Vec2 Center() const { return {x + w * 0.5f, y + h * 0.5f}; }
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    // White with zero alpha, so a blend towards White() changes only the alpha.
    static constexpr Color Clear() { return {1, 1, 1, 0}; }
    // Channels run from 0 to 255 and are not clamped: 51 becomes 0.2, 510 becomes 2.
    static constexpr Color Rgb(int r, int g, int b, int a = 255) {
        return {float(r) / 255.f, float(g) / 255.f, float(b) / 255.f, float(a) / 255.f};
    }
    static Color Lerp(Color a, Color b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    // Tints channel by channel, alpha included: White() changes nothing, and two alphas of 0.5
    // give 0.25.
    Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
};

inline float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
// Rounding can miss b at t = 1 when the sizes differ widely: Lerp(1e8f, 1, 1) gives 0.
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
constexpr float Pi = 3.14159265358979f;
} // namespace mf
