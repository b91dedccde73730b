#pragma once
// A sprite in the world, drawn by sorting layer, then order in layer, then scene order.
// Its size on screen is the sprite's pixel size times the object's world scale.
#include "platform/core/Graphic.h"

#include <string>
#include <vector>

namespace mf {
// Sorting layers by name; the game fixes their order once at start.
class SortingLayers {
  public:
    static void SetOrder(const std::vector<std::string>& namesBackToFront);
    static int Id(const std::string& name); // unknown names sort as 0
};

class SpriteRenderer : public Graphic {
  public:
    SpriteRenderer() : Graphic(DrawKind::Sprite) {}
    explicit SpriteRenderer(std::string sprite, int layer = 0, int order = 0)
        : Graphic(DrawKind::Sprite), sprite(std::move(sprite)), sortingLayer(layer), orderInLayer(order) {}
    std::string sprite;
    int sortingLayer = 0;
    int orderInLayer = 0;
    bool flipX = false;
    // Draw at this size in logical pixels instead of the sprite's own (0: the sprite's size).
    Vec2 drawSize{0, 0};
};
} // namespace mf
