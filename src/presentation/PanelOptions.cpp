/*
 * Shows and hides the menu panels through their active flags, and holds back input on a menu that
 * stays visible under another. The overlay is shared by the options and pause menus, so each show
 * and hide sets it as well. Opened menus are handed to OpenPanels, whose callback goes through
 * SceneOptions.
 */
#include "presentation/PanelOptions.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Widgets.h"
#include "presentation/SceneOptions.h"
#include "state/OpenPanels.h"

namespace mf {
namespace {
// Walks the whole subtree, so one call on a menu's root reaches its nested buttons and toggles.
void SetInput(GameObject* o, bool on) {
    if (!o) return;
    if (auto* b = o->GetComponent<Button>()) b->interactable = on;
    if (auto* t = o->GetComponent<Toggle>()) t->interactable = on;
    for (GameObject* child : o->children())
        SetInput(child, on);
}

bool IsShown(const GameObject* o) {
    return o && o->activeSelf();
}

// The menus are on the list of open panels too, where back closes the topmost of them.
void PutOnTop(GameObject* menu, const char* name) {
    if (!menu) return;
    OpenPanels::Open(menu, name, [] {
        if (SceneOptions* menus = SceneOptions::Instance) menus->CloseTopMenu();
    });
}
} // namespace

void PanelOptions::DisableMainMenu() {
    SetInput(mainMenu, false);
}

void PanelOptions::ShowOptionsMenu() {
    if (overlay) overlay->SetActive(true);
    if (optionsMenu) optionsMenu->SetActive(true);
    PutOnTop(optionsMenu, "OptionsMenu");
    if (IsShown(pauseMenu)) SetInput(pauseMenu, false);
}

void PanelOptions::HideOptionsMenu() {
    if (optionsMenu) optionsMenu->SetActive(false);
    if (overlay) overlay->SetActive(scene().buildIndex == 2);
    if (IsShown(pauseMenu)) SetInput(pauseMenu, true);
}

void PanelOptions::ShowPauseMenu() {
    if (overlay) overlay->SetActive(true);
    if (!pauseMenu) return;
    // Input may still be off from DisablePauseMenu, or from an options menu that HidePauseMenu
    // closed directly, so it is restored before the menu shows.
    SetInput(pauseMenu, true);
    pauseMenu->SetActive(true);
    PutOnTop(pauseMenu, "PauseMenu");
}

void PanelOptions::HidePauseMenu() {
    if (optionsMenu) optionsMenu->SetActive(false);
    if (pauseMenu) pauseMenu->SetActive(false);
    if (overlay) overlay->SetActive(false);
}

void PanelOptions::DisablePauseMenu() {
    SetInput(pauseMenu, false);
}

bool PanelOptions::OptionsMenuIsOpen() const {
    return IsShown(optionsMenu);
}

bool PanelOptions::PauseMenuIsOpen() const {
    return IsShown(pauseMenu);
}
} // namespace mf
