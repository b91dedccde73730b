/*
 * Switches panels by setting objects active, and silences a menu that stays in view by turning off
 * its buttons and toggles. Opening a menu also puts it in OpenPanels with a callback that looks up
 * SceneOptions when it runs. Panel pointers may be null, as a scene need not have every panel.
 */
#include "presentation/MenuPanels.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"
#include "presentation/SceneOptions.h"
#include "state/OpenPanels.h"

namespace mf {
namespace {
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
        if (SceneOptions* menus = SceneOptions::Instance.get()) menus->CloseTopMenu();
    });
}
} // namespace

void MenuPanels::DisableMainMenu() {
    SetInput(mainMenu, false);
}

void StoreRestoreRow::Update() {
    if (note && hooks.note) note->text = hooks.note();
}

// Moves things only when the offer has changed since the last layout, so repeated openings don't
// add up. With a row height of 170, half is 85: a 760 frame becomes 930, the toggles rise by 85
// and the OK drops by 85. When the offer ends, the same steps run with the sign turned.
void MenuPanels::LayOutStoreRow() {
    if (!storeRow || !optionsMenu) return;
    const bool show = storeRow->hooks.offered && storeRow->hooks.offered();
    storeRow->gameObject()->SetActive(show);
    if (show == storeRowShown_) return;
    storeRowShown_ = show;
    // The frame grows at both ends: the rows above move up, the OK moves down, the row sits
    // between them.
    const float half = (show ? 1.0f : -1.0f) * StoreRowHeight / 2;
    if (auto* rect = optionsMenu->GetComponent<RectTransform>()) rect->size.y += 2 * half;
    for (GameObject* child : optionsMenu->children()) {
        if (child == storeRow->gameObject()) continue;
        child->localPosition.y += child == optionsClose ? -half : half;
    }
}

void MenuPanels::ShowOptionsMenu() {
    LayOutStoreRow();
    if (overlay) overlay->SetActive(true);
    if (optionsMenu) optionsMenu->SetActive(true);
    PutOnTop(optionsMenu, "OptionsMenu");
    if (IsShown(pauseMenu)) SetInput(pauseMenu, false);
}

void MenuPanels::HideOptionsMenu() {
    if (optionsMenu) optionsMenu->SetActive(false);
    if (overlay) overlay->SetActive(scene().buildIndex == 2);
    if (IsShown(pauseMenu)) SetInput(pauseMenu, true);
}

void MenuPanels::ShowPauseMenu() {
    if (overlay) overlay->SetActive(true);
    if (!pauseMenu) return;
    // HidePauseMenu can close the options menu without giving this menu its input back, so each
    // opening has to turn it on again.
    SetInput(pauseMenu, true);
    pauseMenu->SetActive(true);
    PutOnTop(pauseMenu, "PauseMenu");
}

void MenuPanels::HidePauseMenu() {
    if (optionsMenu) optionsMenu->SetActive(false);
    if (pauseMenu) pauseMenu->SetActive(false);
    if (overlay) overlay->SetActive(false);
}

void MenuPanels::DisablePauseMenu() {
    SetInput(pauseMenu, false);
}

bool MenuPanels::OptionsMenuIsOpen() const {
    return IsShown(optionsMenu);
}

bool MenuPanels::PauseMenuIsOpen() const {
    return IsShown(pauseMenu);
}
} // namespace mf
