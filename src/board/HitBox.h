#pragma once
// What a finger can touch on the board: a rectangle of known size on a tagged object (tile,
// unit, box, placeholder, trash, the house). OverlapPointAll is the board's one question to the
// world ("what is under this point?"), kept here so a physics query can take its place without
// touching the rules that read its answer.
#include "platform/core/Component.h"

#include <vector>

namespace mf {
class HitBox : public Component {
  public:
    HitBox() = default;
    HitBox(Vec2 size, int priority) : size(size), priority(priority) {}

    // World units at scale 1; the object's world scale scales it (a unit grown to 0 in its box
    // is not touchable).
    Vec2 size{1, 1};
    // Centre offset from the object, world units at scale 1.
    Vec2 offset{0, 0};
    // Larger first in the answer: what lies on top of something comes before it.
    int priority = 0;

    bool Contains(Vec2 world) const;

    // Every active hit box's object under the point, on top first (equal priority: the one
    // made later first).
    static std::vector<GameObject*> OverlapPointAll(const Scene& scene, Vec2 world);
};
} // namespace mf
