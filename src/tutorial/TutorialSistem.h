#pragma once
// The tutorial's flags, by which the whole game knows whether the opening tutorial is done and
// what a running step allows, the decision taken at every start, and the hand-over to normal
// play that every start goes through.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Published.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/services/Ads.h"

namespace mf {
class TutorialSistem : public Component {
  public:
    bool TutorialSistemIsFinished = false;
    static inline Published<TutorialSistem> Instance{"TutorialSistem"};
    bool TutorialSistemIsActive = false;
    bool NarratorIsActive = false;
    bool StartWaveTutorial = true;
    bool MergeItems = false;
    bool OpenBoostSistem = false;
    bool OpenShopSistem = false;
    bool AllowPlayerToGetWeaponBack = true;
    // The unit shop opened at the shop lesson; the shop sets it as it opens.
    Ref<GameObject> ShopPanelInTutorial;
    // The lesson's reward on the rewarded-video-closed event, added by the shop as it opens in
    // the lesson; the reward removes it.
    Ads::HandlerId shopVideoHandler = 0;

    void ContinueAfterTutorial();
    // The opening tutorial's first step, for a player who has not finished it.
    Routine ShowNarrator();
    // The shop lesson, once the reached level becomes 4.
    Routine ShopTutorial();
    // The wave lesson: with 6 s left on the first wave's timer, and after that wave is won.
    Routine TutorialBeforeWave();
    Routine TutorialAfterWave();
    void SetTutorialOverlay(bool x);
    // The shop lesson's video has closed: a Second in a box for nothing, and the lesson ends.
    void SpawnItemAfterShopTutorial();
    // A unit is being put into the house; a unit came back from it.
    void SeventhPart();
    void EleventhPart();
    // The step after the opening tutorial's merge, at the new unit's world position.
    Routine TwelfthPart(Vec2 pos);
    // The tutorial zombie: its template, its copy in the street, every projectile hit on it and
    // its death.
    Template FirstZombie;
    Ref<GameObject> FirstZombieInStreet;
    Routine EighthPart();
    Routine ZombieDie();
    void Load();
    void Save();

    void Awake() override;
    void Start() override;
    void OnDisable() override;
};
} // namespace mf
