#pragma once
// The kernel every feature stands on: the game's events, and the values a play session shares
// between the features. One per game scene, made by the state builder before every feature, so
// a feature reaches it from its Awake on; it depends on no feature.
#include "platform/core/Component.h"
#include "platform/core/Published.h"
#include "platform/core/Ref.h"
#include "state/GameEvents.h"
#include "state/Guide.h"
#include "state/HouseEntrance.h"
#include "state/InputGate.h"
#include "state/OpenPanels.h"
#include "state/SessionState.h"

namespace mf {
class GameKernel : public Component {
  public:
    static inline Published<GameKernel> Instance{"GameKernel"};

    GameEvents events;
    SessionState session;
    // The scene's open panels and the holders of its board (reached through OpenPanels and
    // InputGate).
    OpenPanels::List openPanels;
    InputGate::Holders inputHolders;

    void Awake() override { Instance.Publish(this); }

    // Whoever leads the player (the tutorial) answers the guide's questions while `owner` lives.
    void SetGuide(Component* owner, const Guide* guide) {
        guideOwner_ = owner;
        guide_ = guide;
    }
    // The registered guide's answers, or those of a finished tutorial when there is none (nor a
    // kernel: panels close in their OnDestroy as the scene ends, after the kernel may have gone).
    static const Guide& Guiding() {
        static const Guide Finished;
        const GameKernel* kernel = Instance.get();
        return kernel && kernel->guideOwner_ && kernel->guide_ ? *kernel->guide_ : Finished;
    }

    // The house takes the board's units while `owner` lives.
    void SetHouse(Component* owner, HouseEntrance* house) {
        houseOwner_ = owner;
        house_ = house;
    }
    // The registered house, or one with no free window when there is none.
    static HouseEntrance& House() {
        static HouseEntrance none;
        GameKernel* kernel = Instance.get();
        return kernel && kernel->houseOwner_ && kernel->house_ ? *kernel->house_ : none;
    }

  private:
    Ref<Component> houseOwner_;
    HouseEntrance* house_ = nullptr;
    Ref<Component> guideOwner_;
    const Guide* guide_ = nullptr;
};
} // namespace mf
