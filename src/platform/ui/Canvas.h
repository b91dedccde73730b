#pragma once
// A UI canvas: its object is a root scaled 0.01 with a 1080 x 1920 rectangle, so the children
// are laid out in logical pixels while living in the same world frame as everything else.
// Canvases draw over the world, in sortingOrder.
#include "platform/core/Component.h"
#include "platform/core/Graphic.h"

#include <string>

namespace mf {
class Canvas final : public Component {
  public:
    Canvas() : Component(DrawKind::Canvas) {}
    int sortingOrder = 0;
    Vec2 referenceResolution{1080, 1920};

    // Makes a canvas root object (or a nested canvas under parent).
    static GameObject* Create(Scene& scene, const std::string& name, int sortingOrder,
                              GameObject* parent = nullptr);
};

// Clips the drawing of its children to its own rectangle (scrolling lists).
class RectMask final : public Component {
  public:
    RectMask() : Component(DrawKind::Mask) {}
};

enum class FillMethod { Horizontal, Vertical, Radial360 };
enum class TextAlign { Left, Center, Right };

// An image: a sprite stretched over the rectangle (or a plain colour when there is no sprite).
class Image : public Graphic {
  public:
    Image() : Graphic(DrawKind::Image) { raycastTarget = true; }
    explicit Image(std::string sprite, Color c = Color::White())
        : Graphic(DrawKind::Image), sprite(std::move(sprite)) {
        color = c;
        raycastTarget = true;
    }
    std::string sprite;
    float fillAmount = 1.0f;
    FillMethod fillMethod = FillMethod::Horizontal;
    bool preserveAspect = false;
    float* FillAmountPtr() override { return &fillAmount; }
};

// A text label in League Spartan. Under a canvas it is laid out in its rectangle; in the world
// it is centred on its object.
class Text : public Graphic {
  public:
    Text() : Graphic(DrawKind::Text) {}
    Text(std::string t, int size, Color c = Color::White(), TextAlign a = TextAlign::Center)
        : Graphic(DrawKind::Text), text(std::move(t)), fontSize(size), align(a) {
        color = c;
    }
    std::string text;
    int fontSize = 40;
    TextAlign align = TextAlign::Center;
    bool bold = true;
    bool wrap = false;
    // A dark edge behind the letters so labels read over busy art.
    bool outline = false;
};
} // namespace mf
