#pragma once
// The glue between a scene and the audio manager: at start the scene's own tune plays, unless
// music already does.
#include "platform/core/Component.h"

#include <string>

namespace mf {
class SceneOptions : public Component {
  public:
    // The clip of this scene's music; empty for none.
    std::string sceneMusic = "GameMusic";

    void Start() override;
};
} // namespace mf
