#pragma once
// The kernel every feature stands on: the game's events, and the values a play session shares
// between the features. One per game scene, made by the state builder before every feature, so
// a feature reaches it from its Awake on; it depends on no feature.
#include "platform/core/Component.h"
#include "platform/core/Published.h"
#include "state/GameEvents.h"
#include "state/SessionState.h"

namespace mf {
class GameKernel : public Component {
  public:
    static inline Published<GameKernel> Instance{"GameKernel"};

    GameEvents events;
    SessionState session;

    void Awake() override { Instance.Publish(this); }
};
} // namespace mf
