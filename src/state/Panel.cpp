/*
 * Close destroys the panel's object, and OnDestroy lowers the board's flag before running
 * onClosed.
 */
#include "state/Panel.h"

#include "board/DragDrop.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace mf {
void Panel::Close() {
    scene().Destroy(gameObject());
}

void Panel::OnDestroy() {
    DragDrop::PanelExsist = false;
    if (onClosed) onClosed();
}
} // namespace mf
