#pragma once
// Makes the shooter of a unit that has reached its window, from the shooter templates of every
// unit level ("UnitsCombat").
#include "platform/core/Component.h"
#include "platform/core/Published.h"
#include "platform/core/Scene.h"

#include <vector>

namespace mf {
class Shooter;
class BoardUnit;

class ShooterFactory : public Component {
  public:
    static inline Published<ShooterFactory> Instance{"ShooterFactory"};

    std::vector<const Template*> combatUnits;

    // The new shooter at the unit's window, with the unit's stats; null without a template.
    Shooter* CreateUnit(BoardUnit* unit);

    void Awake() override;
};
} // namespace mf
