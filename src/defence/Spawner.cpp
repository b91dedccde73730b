/*
 * Publishes itself as the shared spawner with an empty zombie list, turns the reach level into a
 * difficulty coefficient, and saves the live zombie count whenever the pause event fires.
 */
#include "defence/Spawner.h"

#include "board/UnitController.h"
#include "platform/Services.h"
#include "platform/core/GameObject.h"
#include "platform/storage/SaveStore.h"
#include "state/PauseGame.h"
#include "state/SceneController.h"
#include "state/Statics.h"
#include "tutorial/TutorialSistem.h"

#include <algorithm>

namespace mf {
void Spawner::Awake() {
    Instance.Publish(this);
    ZombiesAlredyExist.clear();
}

void Spawner::Start() {
    PauseGame::Instance->SaveItemsOnPause.Subscribe(this, [this] { SaveZombies(); });
}

float Spawner::QuarnKoeficijent(int reachLevel) {
    // Level 7 gives 1.6 - 0.5 = 1.1; from level 9 on the result would drop below 1, so the floor
    // holds.
    return std::max(1.0f, quarnKoeficijentoriginal - float(reachLevel) / 14.0f);
}

float Spawner::QuarnKoeficijent() const {
    return QuarnKoeficijent(UnitController::ReachLevel);
}

int Spawner::CountLiveZombies() const {
    // Entries whose reference is empty are skipped, so the count can be lower than the list's
    // size.
    return int(std::count_if(ZombiesAlredyExist.begin(), ZombiesAlredyExist.end(),
                             [](const Ref<GameObject>& z) { return bool(z); }));
}

void Spawner::SaveZombies() {
    if (!SceneController::SavingIsOn() || !TutorialSistem::Instance->TutorialSistemIsFinished) return;
    // No zombie walks the street yet: the family is written empty.
    Services::save->SaveInt(Statics::SpawnerCountNumberOfZombies, CountLiveZombies());
}
} // namespace mf
