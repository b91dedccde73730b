/*
 * Ties a unit to its tile, to the earning total and to the spawner's list, and undoes the last two
 * when it is destroyed.
 */
#include "board/UnitScript.h"

#include "board/BufferPrice.h"
#include "board/Tile.h"
#include "board/UnitManager.h"
#include "board/UnitSpawner.h"

#include <algorithm>

namespace mf {
void UnitScript::SetTile(mf::Tile* tile) {
    Tile = tile;
    if (tile) tile->SetUnitType(this);
}

void UnitScript::CountEarning() {
    // A second call adds nothing. Without stats the flag stays unset, so a later call can still
    // count, and OnDestroy takes off earnings only for a unit that was counted.
    if (_earningCounted || !UnitStats) return;
    _earningCounted = true;
    BufferPrice::Instance->IncreaseEarningPerSecond(UnitStats->EarningPerSecond);
}

void UnitScript::OnDestroy() {
    // Also at the scene's end, when the managers may already be gone.
    if (_earningCounted && UnitStats && BufferPrice::Instance)
        BufferPrice::Instance->DecreaseEarningPerSecond(UnitStats->EarningPerSecond);
    if (UnitSpawner* spawner = UnitSpawner::Instance.get()) {
        auto& list = spawner->UnitsExist;
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [this](const Ref<UnitScript>& u) { return !u || u.get() == this; }),
                   list.end());
    }
}
} // namespace mf
