/*
 * Collects the combat templates once on waking, then makes a shooter from the one named after the
 * unit's type. The unit's houseWindow must be set before CreateUnit, which places the copy there
 * and records it in the window.
 */
#include "defence/ShooterFactory.h"

#include "board/BoardUnit.h"
#include "board/UnitCatalog.h"
#include "defence/HouseWindow.h"
#include "defence/Shooter.h"
#include "platform/core/GameObject.h"

#include <string>

namespace mf {
void ShooterFactory::Awake() {
    Instance.Publish(this);
    for (const Template& t : scene().LoadAll("UnitsCombat"))
        combatUnits.push_back(&t);
}

Shooter* ShooterFactory::CreateUnit(BoardUnit* unit) {
    GameObject* window = unit ? unit->houseWindow.get() : nullptr;
    if (!window) return nullptr;
    const std::string name(UnitTypeName(unit->unitType));
    const Template* found = nullptr;
    for (const Template* t : combatUnits)
        if (t->name == name) {
            found = t;
            break;
        }
    if (!found) return nullptr;
    GameObject* copy = scene().Instantiate(*found, window->position());
    auto* shooter = copy->GetComponent<Shooter>();
    // A copy without a Shooter is destroyed again, so a failed call leaves nothing in the window.
    if (!shooter) {
        scene().Destroy(copy);
        return nullptr;
    }
    copy->localScale = {0.5f, 0.5f};
    if (unit->unitStats) {
        shooter->value.damage = unit->unitStats->damage;
        shooter->value.rateOfFire = unit->unitStats->rateOfFire;
        // Firing reads val, which the shooter's Awake copies from value; setting both here puts
        // the unit's own numbers in force.
        shooter->val = shooter->value;
    }
    if (auto* tile = window->GetComponent<HouseWindow>()) tile->unitForShooting = shooter;
    return shooter;
}
} // namespace mf
