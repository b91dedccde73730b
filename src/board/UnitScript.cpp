#include "board/UnitScript.h"

#include "board/Tile.h"
#include "board/UnitManager.h"
#include "scene/StandIns.h"

namespace mf {
void UnitScript::SetTile(mf::Tile* tile) {
    Tile = tile;
    if (tile) tile->SetUnitType(this);
}

void UnitScript::OnDestroy() {
    // Whatever made this unit raised the board's earning by its level's rate.
    if (UnitStats) StandIns::DecreaseEarningPerSecond(UnitStats->EarningPerSecond);
}
} // namespace mf
