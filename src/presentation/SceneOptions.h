#pragma once
// The glue between a scene, its menus and the audio manager: at start it sets the playlist up,
// lifts the black screen and plays the scene's own tune (unless music already does); its handlers,
// bound to the menu buttons, switch between the main menu and the game through a fade to black
// and open and close the options menu; in the game, the pause menu holds the play while it is open.
#include "platform/anim/AnimationClip.h"
#include "platform/core/Component.h"
#include "platform/core/Published.h"
#include "platform/core/Routine.h"

namespace mf {
class Animator;
class MenuPanels;

// The editor's settings of the scene changes.
struct SceneFade {
    float seconds = 1.0f; // the black screen's fade either way, and the wait before a scene loads
};

class SceneOptions : public Component {
  public:
    static constexpr int MenuSceneIndex = 1;
    static constexpr int GameSceneIndex = 2;

    static inline Published<SceneOptions> Instance{"SceneOptions"};

    // The full-screen black overlay, with the triggers "toTransparent" and "toOpaque"; none in a
    // scene that cuts straight in.
    Animator* blackscreenAnimator = nullptr;
    // Its fade: the length is how long a scene change waits for the screen to turn black.
    AnimationClip fadeToTransparentAnimationClip{"FadeToTransparent", 1.0f, false};
    MenuPanels* panelOptions = nullptr; // on the same object, taken at set-up

    void Awake() override;
    void Start() override;
    // The back key on the main menu closes the options menu, else leaves the game, as a phone's
    // main menu does. (In the game the scene controller has the back key and asks CloseTopMenu.)
    void Update() override;
    void OnDestroy() override;

    bool IsInMainMenu() const;
    // Play (true) or the way back to the main menu (false).
    void StartGame(bool flag);
    void LoadGame();
    void LoadMainMenu();
    void DisplayOptionsMenu(bool flag);
    // The game's menu button (true) and the pause menu's Resume (false). Opening is refused, as
    // the feature panels are, while a tutorial step holds the game or another panel is open; while
    // the pause menu is open the game is paused and the board takes no input.
    void DisplayPauseMenu(bool flag);
    // The back key over the game's menus: closes the options menu, else the pause menu. False
    // when neither is open, so the back key does what it does in play. While the screen goes
    // black for the main menu it closes nothing and still answers true.
    bool CloseTopMenu();
    bool PauseMenuIsOpen() const;
    void PlaySoundInPlaylist(int index);
    void QuitGame();
    void Exit();

  private:
    // Fades the music over to the tune, turns the screen black and loads the scene after the fade.
    void LeaveFor(int sceneIndex, const char* music);
    Routine LoadAfterFade(int sceneIndex);
    bool leaving_ = false;   // the screen is on its way to black for another scene
    bool pauseHeld_ = false; // the pause menu is open and holds the game
};
} // namespace mf
