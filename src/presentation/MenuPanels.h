#pragma once
// Shows and hides the menu panels of a scene: the main menu and the options menu over the menu
// scene, the pause menu and the menu button in the game.
#include "platform/core/Component.h"

#include <functional>
#include <string>

namespace mf {
class GameObject;
class Text;

// What the game's options menu asks of the store for its Restore purchases row.
struct StoreRestoreHooks {
    std::function<bool()> offered;     // the store restores purchases: the row shows
    std::function<void()> restore;     // the row's button
    std::function<std::string()> note; // a line under it: what the last restore did
};

// The Restore purchases row of the game's options menu: its note follows the store.
class StoreRestoreRow : public Component {
  public:
    StoreRestoreHooks hooks;
    Text* note = nullptr;
    void Update() override;
};

class MenuPanels : public Component {
  public:
    GameObject* mainMenu = nullptr;
    GameObject* optionsMenu = nullptr;
    GameObject* overlay = nullptr;
    GameObject* pauseMenu = nullptr;
    GameObject* menuButton = nullptr;
    // The game's options menu only: the store's row, and the OK under it.
    StoreRestoreRow* storeRow = nullptr;
    GameObject* optionsClose = nullptr;

    // The main menu stops taking input (the screen is on its way to black).
    void DisableMainMenu();
    // The options menu and the dimming overlay under it. Over the pause menu, the pause menu
    // takes no input until the options menu closes. The store's row shows, and the menu grows to
    // hold it, only where the store restores purchases.
    void ShowOptionsMenu();
    // The overlay stays only in the game, where it dims the play behind the pause menu.
    void HideOptionsMenu();
    // The pause menu over the dimming overlay, and away again with both.
    void ShowPauseMenu();
    void HidePauseMenu();
    void DisablePauseMenu();

    bool OptionsMenuIsOpen() const;
    bool PauseMenuIsOpen() const;

    // The menu grows by this to make room for the store's row.
    static constexpr float StoreRowHeight = 170.0f;

  private:
    void LayOutStoreRow();
    bool storeRowShown_ = false;
};
} // namespace mf
