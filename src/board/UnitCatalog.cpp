/*
 * Looks units up by type in an ordered list, where index i holds level i + 1, and keeps their
 * prices in the save store. Asking for the next unit is also what records a newly reached level:
 * GetNextUnit raises the session's level, shows the panel, reports the event and tells the
 * listeners.
 */
#include "board/UnitCatalog.h"

#include "board/NewLevelPanel.h"
#include "board/UnitSpawner.h"
#include "platform/Services.h"
#include "platform/audio/AudioManager.h"
#include "platform/services/Analytics.h"
#include "platform/storage/SaveStore.h"
#include "state/GameKernel.h"
#include "state/InputGate.h"
#include "state/SaveBeat.h"
#include "state/SaveKeys.h"
#include "state/SaveReader.h"
#include "state/SceneController.h"

#include <limits>

namespace mf {
void UnitCatalog::Awake() {
    Instance.Publish(this);
}

void UnitCatalog::Start() {
    LoadUnitsList();
    // The prices are kept at every pause even with saving switched off: a purchase must not
    // become cheaper again by leaving the game.
    SaveBeat::Instance->saving.Subscribe(this, [this] { SaveUnitsList(); });
}

void UnitCatalog::OnDisable() {
    // SaveUnitsList doesn't ask whether saving is on, so the check is made here; the save beat
    // leaves it out on purpose.
    if (SceneController::SavingIsOn()) SaveUnitsList();
}

int UnitCatalog::PositionOf(mf::UnitType unitType) const {
    for (size_t i = 0; i < units.size(); ++i)
        if (units[i].unitType == unitType) return int(i);
    return -1;
}

// Index a is level a + 1, so the next unit is level a + 2. For a unit at index 2 the next is index
// 3, level 4, which is new while reachLevel is 3 or less. To ask without these side effects, use
// CanMerge.
const Unit* UnitCatalog::GetNextUnit(mf::UnitType unitType) {
    const int a = PositionOf(unitType);
    const int n = a + 1;
    if (GameKernel::Instance->session.reachLevel < a + 2 && n < int(units.size())) {
        if (SceneController::Instance->showUnlockedItem) {
            const int first = a < 0 ? 0 : a;
            // While input is blocked the panel waits until the previous one has closed.
            if (InputGate::Blocked())
                StartRoutine(SceneController::ShowThePanelAfterClosingThePrevious(
                    [this, first, n] { ShowUnlockedItem(first, n, true); }));
            else
                ShowUnlockedItem(first, n, false);
        }
        // Stored before the button is set and the event goes out, so both find the new level in
        // the session.
        GameKernel::Instance->session.reachLevel = a + 2;
        Analytics* analytics = Services::analytics;
        if (!analytics->IsInitialized()) analytics->Initialize([] {}, [](bool) {});
        analytics->LogEvent(SaveKeys::LevelAchievedEvent);
        if (!GameKernel::Guiding().IsGuiding()) {
            UnitSpawner::Instance->SetButton();
        }
        GameKernel::Instance->events.reachedLevelChanged.Invoke(GameKernel::Instance->session.reachLevel);
    }
    return n < int(units.size()) ? &units[size_t(n)] : nullptr;
}

void UnitCatalog::ShowUnlockedItem(int first, int second, bool queued) {
    if (!newLevelPanel.build) return;
    GameObject* panel = scene().Instantiate(newLevelPanel, panelParent.get());
    if (auto* item = panel->GetComponent<mf::NewLevelPanel>())
        item->SetUp(units[size_t(first)], units[size_t(second)]);
    if (queued) Services::audio->PlaySFX("Achievement");
}

// Counts from 1, like the levels; a type not in the list gives 0.
int32_t UnitCatalog::GetIndexFromList(mf::UnitType unitType) const {
    return PositionOf(unitType) + 1;
}

bool UnitCatalog::CanMerge(mf::UnitType unitType) const {
    const int a = PositionOf(unitType);
    return a >= 0 && a + 1 < int(units.size());
}

// The pointer leads into the units list and holds only as long as the list isn't changed; an
// unknown type gives null.
const std::string* UnitCatalog::GetParticleWhenItemShooting(mf::UnitType unitType) const {
    const int a = PositionOf(unitType);
    return a < 0 ? nullptr : &units[size_t(a)].particles.startShootingParticle;
}

const std::string* UnitCatalog::GetParticleWhenHitZombie(mf::UnitType unitType) const {
    const int a = PositionOf(unitType);
    return a < 0 ? nullptr : &units[size_t(a)].particles.hitZombieParticle;
}

void UnitCatalog::LoadUnitsList() {
    // Prices only grow from the catalog's, which are above 0; a damaged one is the catalog's again.
    SaveReader prices("the unit prices");
    for (size_t i = 0; i < units.size(); ++i) {
        float& price = units[i].stats->price;
        // The smallest positive normal float as lower bound keeps out zero and negative prices.
        // The key is built from the index, so changing the order of the list would hand saved
        // prices to other units.
        price = prices.Float(SaveKeys::IndexedKey(SaveKeys::UnitCatalogPrice, int32_t(i)), price,
                             std::numeric_limits<float>::min(), std::numeric_limits<float>::max());
    }
}

void UnitCatalog::SaveUnitsList() {
    // The opening tutorial's purchases are not kept, so neither is the price they grew.
    if (!Services::save || SceneController::ProgressIsHeld()) return;
    for (size_t i = 0; i < units.size(); ++i)
        Services::save->SaveFloat(SaveKeys::IndexedKey(SaveKeys::UnitCatalogPrice, int32_t(i)),
                                  units[i].stats->price);
}
} // namespace mf
