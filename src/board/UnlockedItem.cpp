/*
 * Shows the sprites of two units in a panel, holds the game paused outside the tutorial, and
 * resumes it from OnDestroy once a button has destroyed the object.
 */
#include "board/UnlockedItem.h"

#include "board/DragDrop.h"
#include "board/UnitManager.h"
#include "platform/Services.h"
#include "platform/core/GameObject.h"
#include "platform/services/Analytics.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Widgets.h"
#include "state/PauseGame.h"
#include "state/SceneController.h"

namespace mf {
void UnlockedItem::SetUp(const Unit& first, const Unit& second) {
    if (FirstImage) FirstImage->sprite = first.Sprite;
    if (SecondImage) SecondImage->sprite = first.Sprite;
    if (NextItem) NextItem->sprite = second.Sprite;
}

void UnlockedItem::Start() {
    if (Analytics* analytics = Services::analytics) {
        // Both callbacks are empty, so nothing here waits for the outcome before the event is
        // logged.
        if (!analytics->IsInitialized()) analytics->Initialize([] {}, [](bool) {});
        analytics->LogEvent("fb_mobile_level_achieved");
    }
    auto close = [this] { scene().Destroy(gameObject()); };
    if (quitButton) quitButton->onClick.AddListener(close);
    if (BackgroundButton) BackgroundButton->onClick.AddListener(close);
    // OnDestroy repeats this test when the panel goes, so change the two together.
    if (!SceneController::TutorialSistemIsActive() && PauseGame::Instance) PauseGame::Instance->Pause();
}

void UnlockedItem::OnDestroy() {
    // Cleared here rather than in the click handler, so destruction by another route resets it
    // too.
    DragDrop::PanelExsist = false;
    if (!SceneController::TutorialSistemIsActive() && PauseGame::Instance) PauseGame::Instance->Continue();
}
} // namespace mf
