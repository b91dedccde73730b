#include "board/BoardUnit.h"

#include "board/EarningRate.h"
#include "board/Tile.h"
#include "board/UnitCatalog.h"
#include "board/UnitSpawner.h"

#include <algorithm>

namespace mf {
void BoardUnit::SetTile(mf::Tile* tile) {
    Tile = tile;
    if (tile) tile->SetUnitType(this);
}

void BoardUnit::CountEarning() {
    if (_earningCounted || !UnitStats) return;
    _earningCounted = true;
    EarningRate::Instance->IncreaseEarningPerSecond(UnitStats->EarningPerSecond);
}

void BoardUnit::OnDestroy() {
    // Also at the scene's end, when the managers may already be gone.
    if (_earningCounted && UnitStats && EarningRate::Instance)
        EarningRate::Instance->DecreaseEarningPerSecond(UnitStats->EarningPerSecond);
    if (UnitSpawner* spawner = UnitSpawner::Instance.get()) {
        auto& list = spawner->UnitsExist;
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [this](const Ref<BoardUnit>& u) { return !u || u.get() == this; }),
                   list.end());
    }
}
} // namespace mf
