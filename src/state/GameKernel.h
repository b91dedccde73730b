#pragma once
// The kernel every feature stands on: the game's events, and the values a play session shares
// between the features. One per game scene, made by the state builder before every feature, so
// a feature reaches it from its Awake on; it depends on no feature.
#include "platform/core/Component.h"
#include "platform/core/Published.h"
#include "platform/core/Ref.h"
#include "state/GameEvents.h"
#include "state/Guide.h"

namespace mf {
class GameKernel : public Component {
  public:
    static inline Published<GameKernel> Instance{"GameKernel"};

    GameEvents events;

    void Awake() override { Instance.Publish(this); }

    // Whoever leads the player (the tutorial) answers the guide's questions while `owner` lives.
    void SetGuide(Component* owner, const Guide* guide) {
        guideOwner_ = owner;
        guide_ = guide;
    }
    // The registered guide's answers, or those of a finished tutorial when there is none (nor a
    // kernel: panels close in their OnDestroy as the scene ends, after the kernel may have gone).
    static const Guide& Guiding() {
        static const Guide finished;
        const GameKernel* kernel = Instance.get();
        return kernel && kernel->guideOwner_ && kernel->guide_ ? *kernel->guide_ : finished;
    }

  private:
    Ref<Component> guideOwner_;
    const Guide* guide_ = nullptr;
};
} // namespace mf
