#include "board/BufferUnits.h"

#include "board/TileManager.h"
#include "board/UnitSpawner.h"

namespace mf {
void BufferUnits::Awake() {
    Instance = this;
}

void BufferUnits::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void BufferUnits::Update() {
    if (units.empty() || !TileManager::Instance || !UnitSpawner::Instance) return;
    if (!TileManager::Instance->HasFreeTile()) return;
    const Template* next = units.front();
    units.erase(units.begin());
    UnitSpawner::Instance->SpawnExtraItems(1, next);
}
} // namespace mf
