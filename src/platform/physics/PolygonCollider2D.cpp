/*
 * Turns an outline into the convex pieces Box2D accepts. BuildShapes brings the points to world
 * scale, merges near-duplicates, forces counter-clockwise order and then either passes the outline
 * on whole or clips it into triangles; the sign tests in the helpers rely on that order. ShapeKey
 * works on the raw points instead, before any of this.
 */
#include "platform/physics/PolygonCollider2D.h"

#include "platform/Log.h"
#include "platform/core/GameObject.h"

#include <algorithm>
#include <cmath>

namespace mf {
namespace {
constexpr size_t MaxPiecePoints = 8; // Box2D's limit for one polygon
constexpr float MinArea = 1e-5f;     // world units squared; smaller pieces are dropped

// Above 0 when o, a, b turn left: (0,0), (1,0), (0,1) gives 1. Zero means they lie on one line.
float Cross(Vec2 o, Vec2 a, Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

float SignedArea(const std::vector<Vec2>& p) {
    float a = 0;
    for (size_t i = 0, n = p.size(); i < n; ++i)
        a += p[i].x * p[(i + 1) % n].y - p[(i + 1) % n].x * p[i].y;
    return a * 0.5f;
}

bool IsConvex(const std::vector<Vec2>& p) {
    for (size_t i = 0, n = p.size(); i < n; ++i)
        if (Cross(p[i], p[(i + 1) % n], p[(i + 2) % n]) < 0) return false;
    return true;
}

bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// Slivers are dropped here, but the caller still removes their corner from the outline, so
// clipping goes on.
void AddPiece(std::vector<Vec2> pts, std::vector<ColliderShape>& out) {
    if (std::fabs(SignedArea(pts)) < MinArea) return;
    ColliderShape s;
    s.points = std::move(pts);
    out.push_back(std::move(s));
}
} // namespace

void PolygonCollider2D::BuildShapes(Vec2 scale, std::vector<ColliderShape>& out) const {
    std::vector<Vec2> p;
    p.reserve(points.size());
    for (Vec2 v : points) {
        const Vec2 w = (v + offset).Scaled(scale);
        // Compared after scaling, so the tolerance is in world units and a small scale merges more
        // points.
        if (p.empty() || Vec2::Distance(p.back(), w) > 1e-4f) p.push_back(w);
    }
    // An outline closed by repeating its first point would otherwise keep a zero-length edge.
    if (p.size() > 1 && Vec2::Distance(p.front(), p.back()) <= 1e-4f) p.pop_back();
    if (p.size() < 3 || std::fabs(SignedArea(p)) < MinArea) {
        LogWarning("PolygonCollider2D on '{}': the outline has no area, so it meets nothing",
                   gameObject()->name);
        return;
    }
    if (SignedArea(p) < 0) std::reverse(p.begin(), p.end()); // mirrored scale or clockwise outline
    if (p.size() <= MaxPiecePoints && IsConvex(p)) {
        AddPiece(std::move(p), out);
        return;
    }
    // Ear clipping: cut off a convex corner holding no other point until a triangle is left.
    while (p.size() > 3) {
        bool cut = false;
        // In the L (0,0) (2,0) (2,1) (1,1) (1,2) (0,2), corner (0,0) is refused because (1,1) lies
        // on the edge opposite it, and InTriangle counts edges as inside; (2,0) is cut first.
        for (size_t i = 0, n = p.size(); i < n && !cut; ++i) {
            const Vec2 a = p[(i + n - 1) % n], b = p[i], c = p[(i + 1) % n];
            if (Cross(a, b, c) <= 0) continue;
            bool empty = true;
            for (size_t j = 0; j < n && empty; ++j)
                if (j != i && j != (i + 1) % n && j != (i + n - 1) % n && InTriangle(p[j], a, b, c))
                    empty = false;
            if (!empty) continue;
            AddPiece({a, b, c}, out);
            p.erase(p.begin() + long(i));
            // Ends the scan at once, since n and i no longer fit the shortened outline.
            cut = true;
        }
        if (!cut) {
            // Triangles cut so far stay in out.
            LogWarning("PolygonCollider2D on '{}': the outline crosses itself; part of it is left out",
                       gameObject()->name);
            return;
        }
    }
    AddPiece(std::move(p), out);
}

size_t PolygonCollider2D::ShapeKey() const {
    size_t k = HashCombine(BaseKey(), float(points.size()));
    for (Vec2 v : points)
        k = HashCombine(HashCombine(k, v.x), v.y);
    return k;
}
} // namespace mf
