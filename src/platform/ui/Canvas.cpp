/*
 * Builds a canvas object with its scale, its 1080 x 1920 rectangle and its sorting order.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/Scene.h"
#include "platform/ui/RectTransform.h"

namespace mf {
GameObject* Canvas::Create(Scene& scene, const std::string& name, int sortingOrder, GameObject* parent) {
    GameObject* o = scene.CreateObject(name, parent);
    // Scales multiply down the tree: another 0.01 under a canvas root would shrink the nested
    // canvas to 0.0001.
    o->localScale = parent ? Vec2{1, 1} : Vec2{0.01f, 0.01f};
    o->AddComponent<RectTransform>(Vec2{1080, 1920});
    o->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    return o;
}
} // namespace mf
