#pragma once
// Small makers for the UI pieces every scene builder lays out: an image that still reads as what
// it is while its art is missing, an outlined label, and a button with an optional caption.
// Positions are canvas pixels from the parent's centre, y up.
#include "platform/core/Math.h"
#include "platform/ui/Canvas.h"

#include <string>

namespace mf {
class Button;
class GameObject;
class Scene;

bool HasSprite(const std::string& name);
// Canvas pixels from the centre (y up) for a point of the logical screen (y down).
Vec2 CanvasPoint(float x, float y);

// The sprite shows in full when the atlas has it; otherwise the fallback colour stands in.
GameObject* MakeImage(Scene& s, GameObject* parent, const std::string& name, const std::string& sprite,
                      Vec2 size, Vec2 pos, Color fallback);
Text* MakeLabel(Scene& s, GameObject* parent, const std::string& name, const std::string& text, Vec2 size,
                Vec2 pos, int fontSize, TextAlign align = TextAlign::Center);
// fontSize 0: sized from the button's height.
Button* MakeButton(Scene& s, GameObject* parent, const std::string& name, const std::string& sprite,
                   const std::string& caption, Vec2 size, Vec2 pos, Color fallback, int fontSize = 0);
} // namespace mf
