/*
 * Assembles UI objects from a RectTransform plus an image, label or button component. MakeButton
 * builds on the other two: the image is the button's own object and the caption is a child label.
 */
#include "platform/ui/UiFactory.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Atlas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

#include <algorithm>

namespace mf {
bool HasSprite(const std::string& name) {
    return Atlas::Main().Find(name) != nullptr;
}

// Half of 1080 x 1920 is taken off and y is flipped: (0, 0) becomes (-540, 960), the top-left
// corner, and (540, 960) becomes (0, 0).
Vec2 CanvasPoint(float x, float y) {
    return {x - 540.0f, 960.0f - y};
}

GameObject* MakeImage(Scene& s, GameObject* parent, const std::string& name, const std::string& sprite,
                      Vec2 size, Vec2 pos, Color fallback) {
    GameObject* o = s.CreateObject(name, parent);
    o->AddComponent<RectTransform>(size);
    o->AddComponent<Image>(sprite, HasSprite(sprite) ? Color::White() : fallback);
    o->localPosition = pos;
    return o;
}

Text* MakeLabel(Scene& s, GameObject* parent, const std::string& name, const std::string& text, Vec2 size,
                Vec2 pos, int fontSize, TextAlign align) {
    GameObject* o = s.CreateObject(name, parent);
    o->AddComponent<RectTransform>(size);
    o->localPosition = pos;
    auto* t = o->AddComponent<Text>(text, fontSize, Color::White(), align);
    t->outline = true;
    return t;
}

Button* MakeButton(Scene& s, GameObject* parent, const std::string& name, const std::string& sprite,
                   const std::string& caption, Vec2 size, Vec2 pos, Color fallback, int fontSize) {
    // The image does more than draw: it is a raycast target, so it is what lets the pointer find
    // the button.
    GameObject* o = MakeImage(s, parent, name, sprite, size, pos, fallback);
    auto* b = o->AddComponent<Button>();
    // A height of 210 gives 67, while a height of 100 would give about 32 and is raised to the
    // minimum of 40.
    if (fontSize <= 0) fontSize = std::max(40, int(size.y * 0.32f));
    // The label has the button's full size and sits at its centre. An empty caption creates no
    // child at all.
    if (!caption.empty()) MakeLabel(s, o, "Label", caption, size, {0, 0}, fontSize);
    return b;
}
} // namespace mf
