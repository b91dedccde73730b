/*
 * Removes a window's shooter from the scene and forgets it; an empty window stays as it is.
 */
#include "defence/CombatTile.h"

#include "defence/TypeUnit.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace mf {
void CombatTile::DestroyObjectForShooting() {
    if (TypeUnit* shooter = UnitForShooting.get()) scene().Destroy(shooter->gameObject());
    UnitForShooting = nullptr;
}
} // namespace mf
