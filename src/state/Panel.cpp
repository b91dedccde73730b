#include "state/Panel.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Widgets.h"
#include "state/OpenPanels.h"

namespace mf {
void Panel::Close() {
    scene().Destroy(gameObject());
}

void Panel::OnEnable() {
    OpenPanels::Open(
        gameObject(), panelName,
        [self = Ref<Panel>(this)] {
            if (Button* b = self ? self->backButton.get() : nullptr) b->Press();
        },
        true);
}

void Panel::OnDisable() {
    OpenPanels::Close(gameObject());
}

void Panel::OnDestroy() {
    if (onClosed) onClosed();
}
} // namespace mf
