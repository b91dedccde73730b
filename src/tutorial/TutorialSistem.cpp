#include "tutorial/TutorialSistem.h"

#include "board/UnitManager.h"
#include "board/UnitSpawner.h"
#include "defence/WaveManager.h"
#include "economy/BufferPrice.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/services/Analytics.h"
#include "platform/storage/SaveStore.h"
#include "state/PauseGame.h"
#include "state/SaveReader.h"
#include "state/SceneController.h"
#include "state/Statics.h"

namespace mf {
void TutorialSistem::Awake() {
    Instance.Publish(this);
}

void TutorialSistem::Start() {
    Load();
    PauseGame::Instance->SaveItemsOnPause.Subscribe(this, [this] { Save(); });
    if (TutorialSistemIsFinished)
        ContinueAfterTutorial();
    else {
        // The opening tutorial's first step holds the game until its last step hands over.
        TutorialSistemIsActive = true;
        StartRoutine(ShowNarrator());
    }
}

void TutorialSistem::OnDisable() {
    Save();
    if (shopVideoHandler && Services::ads) Services::ads->RemoveRewardedVideoClosedHandler(shopVideoHandler);
    shopVideoHandler = 0;
}

void TutorialSistem::ContinueAfterTutorial() {
    TutorialSistemIsActive = false;
    if (PauseGame::Instance->pause) PauseGame::Instance->Continue();
    WaveManager::Instance->FirstWave();
    UnitSpawner::Instance->SetButton();
    BufferPrice::Instance->StartEarningFirstTime();
    UnitSpawner::Instance->StartSpawning();
    if (TutorialSistemIsFinished) return;
    if (Analytics* analytics = Services::analytics) {
        if (!analytics->IsInitialized()) analytics->Initialize([] {}, [](bool) {});
        analytics->LogEvent("fb_mobile_tutorial_completion");
    }
    TutorialSistemIsFinished = true;
}

// The narrator and the lessons' steps come with the tutorial itself; until then the opening
// tutorial holds the game at its first step, as a new player would be held.
Routine TutorialSistem::ShowNarrator() {
    co_return;
}

Routine TutorialSistem::ShopTutorial() {
    LogInfo("shop lesson due");
    co_return;
}

Routine TutorialSistem::TutorialBeforeWave() {
    LogInfo("wave lesson due");
    co_return;
}

// The opening tutorial's steps for the tutorial zombie, which the narrator leads; the zombie
// reports its hits and its death here.
Routine TutorialSistem::EighthPart() {
    co_return;
}

Routine TutorialSistem::ZombieDie() {
    FirstZombieInStreet = Ref<GameObject>();
    co_return;
}

// The lesson is given once: after the first won wave it is not due again.
Routine TutorialSistem::TutorialAfterWave() {
    StartWaveTutorial = false;
    co_return;
}

void TutorialSistem::SetTutorialOverlay(bool) {}

void TutorialSistem::SpawnItemAfterShopTutorial() {
    // Given once: the handler goes with its first run.
    if (shopVideoHandler && Services::ads) Services::ads->RemoveRewardedVideoClosedHandler(shopVideoHandler);
    shopVideoHandler = 0;
    const std::vector<Unit>& units = UnitManager::Instance->Units;
    if (units.size() > 1) UnitSpawner::Instance->SpawnUnitOnClick(units[1], true, false, false, 0);
    TutorialSistemIsActive = false;
    if (PauseGame::Instance->pause) PauseGame::Instance->Continue();
    if (GameObject* shop = ShopPanelInTutorial.get()) scene().Destroy(shop);
    ShopPanelInTutorial = Ref<GameObject>();
    OpenShopSistem = false;
}

void TutorialSistem::SeventhPart() {}

void TutorialSistem::EleventhPart() {}

Routine TutorialSistem::TwelfthPart(Vec2) {
    co_return;
}

void TutorialSistem::Load() {
    SaveReader flags("the tutorial");
    TutorialSistemIsFinished = flags.Bool(Statics::TutorialIsFinished, TutorialSistemIsFinished);
    StartWaveTutorial = flags.Bool(Statics::StartWaveTutorial, StartWaveTutorial);
}

void TutorialSistem::Save() {
    if (!SceneController::SavingIsOn() || !Services::save) return;
    Services::save->SaveBool(Statics::TutorialIsFinished, TutorialSistemIsFinished);
    Services::save->SaveBool(Statics::StartWaveTutorial, StartWaveTutorial);
}
} // namespace mf
