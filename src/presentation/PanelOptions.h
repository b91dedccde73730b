#pragma once
// Shows and hides the menu panels of a scene: the main menu and the options menu over the menu
// scene, the pause menu and the menu button in the game.
#include "platform/core/Component.h"

namespace mf {
class GameObject;

class PanelOptions : public Component {
  public:
    GameObject* mainMenu = nullptr;
    GameObject* optionsMenu = nullptr;
    GameObject* overlay = nullptr;
    GameObject* pauseMenu = nullptr;
    GameObject* menuButton = nullptr;

    // The main menu stops taking input (the screen is on its way to black).
    void DisableMainMenu();
    // The options menu and the dimming overlay under it. Over the pause menu, the pause menu
    // takes no input until the options menu closes.
    void ShowOptionsMenu();
    // The overlay stays only in the game, where it dims the play behind the pause menu.
    void HideOptionsMenu();
    // The pause menu over the dimming overlay, and away again with both.
    void ShowPauseMenu();
    void HidePauseMenu();
    void DisablePauseMenu();

    bool OptionsMenuIsOpen() const;
    bool PauseMenuIsOpen() const;
};
} // namespace mf
