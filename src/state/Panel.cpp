#include "state/Panel.h"

#include "board/DragDrop.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Widgets.h"
#include "state/OpenPanels.h"

namespace mf {
void Panel::Close() {
    scene().Destroy(gameObject());
}

void Panel::OnEnable() {
    OpenPanels::Open(gameObject(), panelName, [self = Ref<Panel>(this)] {
        if (Button* b = self ? self->backButton.get() : nullptr) b->Press();
    });
}

void Panel::OnDisable() {
    OpenPanels::Close(gameObject());
}

void Panel::OnDestroy() {
    DragDrop::PanelExsist = false;
    if (onClosed) onClosed();
}
} // namespace mf
