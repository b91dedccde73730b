#include "defence/FindUnitsForShooting.h"

#include "board/UnitType.h"

#include <string>

namespace mf {
void FindUnitsForShooting::Awake() {
    Instance.Publish(this);
}

void FindUnitsForShooting::Start() {
    AllUnitsForShooting.clear();
    for (const Template& t : scene().LoadAll("UnitsForShooting"))
        AllUnitsForShooting.push_back(&t);
}

const Template* FindUnitsForShooting::FindUnitForShooting(mf::UnitType type) const {
    // Templates are named after their level, as the template's marker says.
    const std::string name(UnitTypeName(type));
    for (const Template* t : AllUnitsForShooting)
        if (t->name == name) return t;
    return nullptr;
}
} // namespace mf
