/*
 * Hands at most one waiting template a frame to the spawner, and only while the board has a free
 * tile.
 */
#include "board/BoxQueue.h"

#include "board/TileFinder.h"
#include "board/UnitSpawner.h"

namespace mf {
void BoxQueue::Awake() {
    Instance.Publish(this);
}

void BoxQueue::Update() {
    if (units.empty()) return;
    if (!TileFinder::Instance->HasFreeTile()) return;
    const Template* next = units.front();
    units.erase(units.begin());
    UnitSpawner::Instance->SpawnExtraItems(1, next);
}
} // namespace mf
