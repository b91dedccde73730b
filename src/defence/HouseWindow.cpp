/*
 * Removes the window's shooter with its whole object and empties the reference; unit and lock stay
 * unchanged.
 */
#include "defence/HouseWindow.h"

#include "defence/Shooter.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace mf {
void HouseWindow::DestroyObjectForShooting() {
    if (Shooter* shooter = unitForShooting.get()) scene().Destroy(shooter->gameObject());
    unitForShooting = nullptr;
}
} // namespace mf
