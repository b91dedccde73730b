#pragma once
// The house on the left of the street and its windows: a unit dragged onto the house goes into a
// free window, where its shooter fights. The house level rises with the player's level gifts.
#include "platform/core/Component.h"
#include "platform/core/Published.h"
#include "platform/core/Ref.h"

#include <cstdint>
#include <vector>

namespace mf {
class UnitScript;

class UnitsFieldCombat : public Component {
  public:
    static inline Published<UnitsFieldCombat> Instance{"UnitsFieldCombat"};

    // The windows of the current house, in window order (a window's place here is its index).
    std::vector<Ref<GameObject>> FieldsForUnits;
    // Current house level, 1 to 4.
    int32_t _houseNumber = 1;

    // True when the unit was taken into a free window; false when the house has none.
    bool FindSlotForUnit(UnitScript* unit);
    // Every shooter in a window starts firing again (after a pause).
    void StartShootingAll();

    void Awake() override;
};
} // namespace mf
