#pragma once
// Reveals the scene's content half a second after start. Until then its cover hides all of it, the top bar
// and the board included, and goes at the same moment the content shows. One phone layout only: no tablet
// scene is ever loaded.
#include "platform/core/Component.h"
#include "platform/core/Published.h"
#include "platform/core/Ref.h"

#include <string>

namespace mf {
class StartCover : public Component {
  public:
    static inline Published<StartCover> Instance{"StartCover"};

    std::string sceneName;
    Ref<GameObject> turnSceneOn;
    // Over everything until the content shows; handed by the builder.
    Ref<GameObject> cover;
    bool thisIsIPad = false;

    void Awake() override;
    void Start() override;

  private:
    Routine Reveal();
};
} // namespace mf
