#pragma once
// The vulture on the telegraph pole over the street: it idles, and every so often plays one of its
// two special animations once through (a wing stretch, a look round) before idling again.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <cstdint>
#include <string>
#include <vector>

namespace mf {
class Skeleton;

class Vulture : public Component {
  public:
    static constexpr float IdleSeconds = 15.0f;

    Ref<Skeleton> vultureSkeleton;
    // Entry 0 is the idle animation, entries 1 and 2 the special ones.
    std::vector<std::string> animationsName;
    // Seconds of the current animation.
    float time = IdleSeconds;
    int32_t index = 0;
    // The idle animation plays (set by this; the start animation is the scene's).
    bool idleAnimation = false;

    void Start() override;

  private:
    Routine Bird();
};
} // namespace mf
