#pragma once
// Reveals the scene's content half a second after start, behind a cover (child 0) that the
// scene controller takes away. One phone layout only: no tablet scene is ever loaded.
#include "platform/core/Component.h"
#include "platform/core/Published.h"
#include "platform/core/Ref.h"

#include <string>

namespace mf {
class CheckPlayersDevice : public Component {
  public:
    static inline Published<CheckPlayersDevice> Instance{"CheckPlayersDevice"};

    std::string sceneName;
    Ref<GameObject> turnSceneOn;
    bool thisIsIPad = false;

    void Awake() override;
    void Start() override;

  private:
    Routine Reveal();
};
} // namespace mf
