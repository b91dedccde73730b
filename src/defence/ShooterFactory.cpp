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
        CombatUnits.push_back(&t);
}

Shooter* ShooterFactory::CreateUnit(BoardUnit* unit) {
    GameObject* window = unit ? unit->houseWindow.get() : nullptr;
    if (!window) return nullptr;
    const std::string name(UnitTypeName(unit->UnitType));
    const Template* found = nullptr;
    for (const Template* t : CombatUnits)
        if (t->name == name) {
            found = t;
            break;
        }
    if (!found) return nullptr;
    GameObject* copy = scene().Instantiate(*found, window->position());
    auto* shooter = copy->GetComponent<Shooter>();
    if (!shooter) {
        scene().Destroy(copy);
        return nullptr;
    }
    copy->localScale = {0.5f, 0.5f};
    if (unit->UnitStats) {
        shooter->value.Damage = unit->UnitStats->Damage;
        shooter->value.RateOfFire = unit->UnitStats->RateOfFire;
        shooter->val = shooter->value;
    }
    if (auto* tile = window->GetComponent<HouseWindow>()) tile->UnitForShooting = shooter;
    return shooter;
}
} // namespace mf
