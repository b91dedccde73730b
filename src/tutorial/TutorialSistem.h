#pragma once
// The tutorial's flags, by which the whole game knows whether the opening tutorial is done and
// what a running step allows, the decision taken at every start, and the hand-over to normal
// play that every start goes through.
#include "platform/core/Component.h"

namespace mf {
class TutorialSistem : public Component {
  public:
    bool TutorialSistemIsFinished = false;
    static inline TutorialSistem* Instance = nullptr;
    bool TutorialSistemIsActive = false;
    bool NarratorIsActive = false;
    bool StartWaveTutorial = true;
    bool MergeItems = false;
    bool OpenBoostSistem = false;
    bool OpenShopSistem = false;
    bool AllowPlayerToGetWeaponBack = true;

    void ContinueAfterTutorial();
    void Load();
    void Save();

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
};
} // namespace mf
