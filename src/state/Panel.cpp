/*
 * Ties a panel's list entry and its opened and closed events to being enabled and disabled, while
 * onClosed waits for destruction, so merely hiding a panel announces it closed without running
 * onClosed.
 */
#include "state/Panel.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Widgets.h"
#include "state/GameKernel.h"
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
    if (GameKernel* kernel = GameKernel::Instance.get()) kernel->events.panelOpened.Invoke(panelName);
}

void Panel::OnDisable() {
    // Off the list before the event goes out, so a listener that asks OpenPanels no longer finds
    // this panel.
    OpenPanels::Close(gameObject());
    // Asked without requiring the kernel: panels go at the scene's end too.
    if (GameKernel* kernel = GameKernel::Instance.get()) kernel->events.panelClosed.Invoke(panelName);
}

void Panel::OnDestroy() {
    if (onClosed) onClosed();
}
} // namespace mf
