#include "presentation/PanelOptions.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Widgets.h"

namespace mf {
namespace {
void StopInput(GameObject* o) {
    if (!o) return;
    if (auto* b = o->GetComponent<Button>()) b->interactable = false;
    if (auto* t = o->GetComponent<Toggle>()) t->interactable = false;
    for (GameObject* child : o->children())
        StopInput(child);
}
} // namespace

void PanelOptions::DisableMainMenu() {
    StopInput(mainMenu);
}

void PanelOptions::ShowOptionsMenu() {
    if (overlay) overlay->SetActive(true);
    if (optionsMenu) optionsMenu->SetActive(true);
}

void PanelOptions::HideOptionsMenu() {
    if (optionsMenu) optionsMenu->SetActive(false);
    if (overlay) overlay->SetActive(scene().buildIndex == 2);
}

void PanelOptions::DisablePauseMenu() {
    StopInput(pauseMenu);
}
} // namespace mf
