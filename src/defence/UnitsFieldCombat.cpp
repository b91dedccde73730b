#include "defence/UnitsFieldCombat.h"

#include "defence/CombatTile.h"
#include "defence/TypeUnit.h"
#include "platform/core/GameObject.h"

namespace mf {
void UnitsFieldCombat::Awake() {
    Instance.Publish(this);
}

bool UnitsFieldCombat::FindSlotForUnit(UnitScript*) {
    // The house has no windows yet, so every unit dropped on it goes back to its tile.
    return false;
}

void UnitsFieldCombat::StartShootingAll() {
    for (const Ref<GameObject>& window : FieldsForUnits)
        if (window)
            if (auto* tile = window->GetComponent<CombatTile>(); tile && tile->UnitForShooting)
                tile->UnitForShooting->StartShooting();
}
} // namespace mf
