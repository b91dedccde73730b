/*
 * Hands the oldest queued template to the spawner once a tile is free, taking it off the list
 * before the call.
 */
#include "board/BufferUnits.h"

#include "board/TileManager.h"
#include "board/UnitSpawner.h"

namespace mf {
void BufferUnits::Awake() {
    Instance.Publish(this);
}

void BufferUnits::Update() {
    if (units.empty()) return;
    if (!TileManager::Instance->HasFreeTile()) return;
    const Template* next = units.front();
    units.erase(units.begin());
    UnitSpawner::Instance->SpawnExtraItems(1, next);
}
} // namespace mf
