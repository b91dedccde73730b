/*
 * Start hands the growth to a scale tween that overshoots slightly before settling.
 */
#include "defence/ShooterAppearance.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace mf {
void ShooterAppearance::Start() {
    scene().tweens.Scale(gameObject(), restingScale, seconds).SetEase(Ease::OutBack);
}
} // namespace mf
