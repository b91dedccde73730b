#include "defence/ProjectileTemplates.h"

#include "board/UnitType.h"

#include <string>

namespace mf {
void ProjectileTemplates::Awake() {
    Instance.Publish(this);
}

void ProjectileTemplates::Start() {
    allUnitsForShooting.clear();
    for (const Template& t : scene().LoadAll("UnitsForShooting"))
        allUnitsForShooting.push_back(&t);
}

const Template* ProjectileTemplates::FindUnitForShooting(mf::UnitType type) const {
    // Templates are named after their level, as the template's marker says.
    const std::string name(UnitTypeName(type));
    for (const Template* t : allUnitsForShooting)
        if (t->name == name) return t;
    return nullptr;
}
} // namespace mf
