#pragma once
// The view of the world: the centre of the screen sits on this object's world position (the
// origin when a scene has no camera). Moving the camera moves every world drawing on screen and
// nothing else: physics, pointer hits and the UI canvases stay where they are, so a shake of the
// camera shakes the picture and not the game. The first active camera found is the one used.
#include "platform/core/Component.h"

namespace mf {
class Camera final : public Component {
  public:
    Camera() : Component(DrawKind::Camera) {}
};
} // namespace mf
