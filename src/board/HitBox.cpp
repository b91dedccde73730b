/*
 * Finds objects under a point by walking the scene tree from its roots, testing each box reached,
 * then sorting the hits.
 */
#include "board/HitBox.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace mf {
bool HitBox::Contains(Vec2 world) const {
    const GameObject* o = gameObject();
    const Vec2 s = o->lossyScale();
    // Absolute values let a mirrored object be hit: size 2 at scale -0.5 gives a half extent of
    // 0.5.
    const Vec2 half{std::fabs(size.x * s.x) / 2.0f, std::fabs(size.y * s.y) / 2.0f};
    if (half.x <= 0.0f || half.y <= 0.0f) return false;
    const Vec2 c = o->position() + Vec2{offset.x * s.x, offset.y * s.y};
    return std::fabs(world.x - c.x) <= half.x && std::fabs(world.y - c.y) <= half.y;
}

namespace {
void Collect(GameObject* o, Vec2 world, int& order,
             std::vector<std::pair<std::pair<int, int>, GameObject*>>& out) {
    // An inactive or destroyed object hides its whole subtree, whereas a disabled box leaves out
    // just itself.
    if (!o->activeSelf() || o->IsDestroyed()) return;
    if (auto* box = o->GetComponent<HitBox>(); box && box->enabled() && box->Contains(world))
        out.push_back({{box->priority, order}, o});
    ++order;
    for (GameObject* c : o->children())
        Collect(c, world, order, out);
}
} // namespace

std::vector<GameObject*> HitBox::OverlapPointAll(const Scene& scene, Vec2 world) {
    std::vector<std::pair<std::pair<int, int>, GameObject*>> hits;
    int order = 0;
    for (GameObject* root : scene.roots())
        Collect(root, world, order, hits);
    // Compares priority first, then visiting order, both descending: (5,3), (1,9), (5,7) becomes
    // (5,7), (5,3), (1,9).
    std::sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<GameObject*> out;
    out.reserve(hits.size());
    for (auto& h : hits)
        out.push_back(h.second);
    return out;
}
} // namespace mf
