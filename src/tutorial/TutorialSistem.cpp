#include "tutorial/TutorialSistem.h"

#include "board/UnitSpawner.h"
#include "economy/BufferPrice.h"
#include "platform/Services.h"
#include "platform/services/Analytics.h"
#include "platform/storage/SaveStore.h"
#include "scene/StandIns.h"
#include "state/PauseGame.h"
#include "state/SceneController.h"
#include "state/Statics.h"

namespace mf {
void TutorialSistem::Awake() {
    Instance = this;
}

void TutorialSistem::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void TutorialSistem::Start() {
    Load();
    if (PauseGame::Instance) PauseGame::Instance->SaveItemsOnPause.push_back([this] { Save(); });
    if (TutorialSistemIsFinished)
        ContinueAfterTutorial();
    else {
        // The opening tutorial's first step holds the game until its last step hands over.
        TutorialSistemIsActive = true;
        StandIns::StartOpeningTutorial();
    }
}

void TutorialSistem::OnDisable() {
    Save();
}

void TutorialSistem::ContinueAfterTutorial() {
    TutorialSistemIsActive = false;
    if (PauseGame::Instance && PauseGame::Instance->pause) PauseGame::Instance->Continue();
    StandIns::FirstWave();
    if (UnitSpawner::Instance) UnitSpawner::Instance->SetButton();
    if (BufferPrice::Instance) BufferPrice::Instance->StartEarningFirstTime();
    if (UnitSpawner::Instance) UnitSpawner::Instance->StartSpawning();
    if (TutorialSistemIsFinished) return;
    if (Analytics* analytics = Services::analytics) {
        if (!analytics->IsInitialized()) analytics->Initialize([] {}, [](bool) {});
        analytics->LogEvent("fb_mobile_tutorial_completion");
    }
    TutorialSistemIsFinished = true;
}

void TutorialSistem::Load() {
    if (!Services::save) return;
    TutorialSistemIsFinished =
        Services::save->LoadBool(Statics::TutorialIsFinished).ValueOr(TutorialSistemIsFinished);
    StartWaveTutorial = Services::save->LoadBool(Statics::StartWaveTutorial).ValueOr(StartWaveTutorial);
}

void TutorialSistem::Save() {
    if (!SceneController::SavingIsOn() || !Services::save) return;
    Services::save->SaveBool(Statics::TutorialIsFinished, TutorialSistemIsFinished);
    Services::save->SaveBool(Statics::StartWaveTutorial, StartWaveTutorial);
}
} // namespace mf
