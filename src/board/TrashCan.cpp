/*
 * Scales the trash icon to 1.4 while a held unit's pointer is over its hit box, and back to 1
 * afterwards.
 */
#include "board/TrashCan.h"

#include "board/DragDrop.h"
#include "board/HitBox.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace mf {
void TrashCan::Update() {
    const HitBox* box = gameObject()->GetComponent<HitBox>();
    const bool over = box && DragDrop::Instance->UnitExist() && box->Contains(scene().input.PointerWorld());
    // Only a change starts a tween, so it isn't restarted every frame.
    if (over == over_) return;
    over_ = over;
    const float s = over ? 1.4f : 1.0f;
    scene().tweens.Scale(gameObject(), {s, s}, 0.1f);
}
} // namespace mf
