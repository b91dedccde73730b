#pragma once
// The projectile templates of every unit level ("UnitsForShooting"), for the shooters to find
// theirs.
#include "board/UnitType.h"
#include "platform/core/Component.h"
#include "platform/core/Published.h"
#include "platform/core/Scene.h"

#include <vector>

namespace mf {
class ProjectileTemplates : public Component {
  public:
    static inline Published<ProjectileTemplates> Instance{"ProjectileTemplates"};

    std::vector<const Template*> allUnitsForShooting;

    // The first template of that level, or null.
    const Template* FindUnitForShooting(mf::UnitType type) const;

    void Awake() override;
    void Start() override;
};
} // namespace mf
