/*
 * Ties a unit to its tile, to the board's earning total and to the spawner's list of units;
 * destroying the unit undoes the last two.
 */
#include "board/BoardUnit.h"

#include "board/EarningRate.h"
#include "board/Tile.h"
#include "board/UnitCatalog.h"
#include "board/UnitSpawner.h"

#include <algorithm>

namespace mf {
void BoardUnit::SetTile(mf::Tile* tile) {
    homeTile = tile;
    // A null tile clears only the unit's side of the link. The tile left behind is not touched
    // here, so SwapTile resets it first.
    if (tile) tile->SetUnitType(this);
}

void BoardUnit::CountEarning() {
    if (earningCounted_ || !unitStats) return;
    earningCounted_ = true;
    EarningRate::Instance->IncreaseEarningPerSecond(unitStats->earningPerSecond);
}

void BoardUnit::OnDestroy() {
    // Also at the scene's end, when the managers may already be gone.
    if (earningCounted_ && unitStats && EarningRate::Instance)
        EarningRate::Instance->DecreaseEarningPerSecond(unitStats->earningPerSecond);
    if (UnitSpawner* spawner = UnitSpawner::Instance.get()) {
        auto& list = spawner->unitsExist;
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [this](const Ref<BoardUnit>& u) { return !u || u.get() == this; }),
                   list.end());
    }
}
} // namespace mf
