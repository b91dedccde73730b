#include "presentation/SceneOptions.h"

#include "platform/Services.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/storage/Paths.h"
#include "presentation/MenuPanels.h"
#include "state/GameKernel.h"
#include "state/GamePause.h"
#include "state/InputGate.h"
#include "state/Panel.h"
#include "state/SceneController.h"

namespace mf {
namespace {
// Where the playlist's clips come from: every name the game plays is listed there.
std::string PlaylistFolder() {
    return AssetDir() + "/audio";
}
constexpr float MusicFadeSeconds = 2.0f;

// A panel is open over the game (made where the scene controller makes them).
bool PanelShown() {
    const SceneController* controller = SceneController::Instance.get();
    const GameObject* parent = controller ? controller->panelParent.get() : nullptr;
    if (!parent) return false;
    for (const GameObject* child : parent->children())
        if (!child->IsDestroyed() && child->activeSelf() && child->GetComponent<Panel>()) return true;
    return false;
}
} // namespace

void SceneOptions::Awake() {
    Instance.Publish(this);
    panelOptions = gameObject()->GetComponent<MenuPanels>();
    // In the game the scene controller has the back key: it asks the menus through these.
    if (SceneController* controller = SceneController::Instance.get()) {
        controller->pauseMenuShown = [self = Ref<SceneOptions>(this)] {
            return self && self->PauseMenuIsOpen();
        };
        controller->closeTopMenu = [self = Ref<SceneOptions>(this)] { return self && self->CloseTopMenu(); };
    }
}

void SceneOptions::Start() {
    AudioManager* audio = Services::audio;
    const int index = scene().buildIndex;
    // The menu needs nothing but its tune and the click of its buttons; the game every clip its
    // fights and panels play.
    if (index == MenuSceneIndex) {
        audio->Empty();
        audio->LoadOne(PlaylistFolder(), "button");
    } else {
        audio->LoadAll(PlaylistFolder());
    }
    if (blackscreenAnimator) blackscreenAnimator->SetTrigger("toTransparent");
    const char* music = index == GameSceneIndex   ? "GameMusic"
                        : index == MenuSceneIndex ? "MenuMusic"
                                                  : nullptr;
    if (!music) return;
    if (audio->LoadOne(PlaylistFolder(), music) && !audio->IsMusicPlaying())
        audio->PlayMusic(music, MusicTransition::Swift, 0.0f);
}

void SceneOptions::Update() {
    if (pauseHeld_ && !leaving_ && PanelShown()) {
        // A panel that opened while the pause menu was up (the offline earnings on the way back
        // from the background) takes the hold over: it holds the game paused itself and lets it
        // go on as it closes, so the pause menu goes and lets go of its own hold only.
        panelOptions->HidePauseMenu();
        pauseHeld_ = false;
        InputGate::Release(this);
        GamePause::Instance->Continue(this);
    }
    if (!IsInMainMenu() || !scene().input.BackDown()) return;
    if (panelOptions && panelOptions->optionsMenu && panelOptions->optionsMenu->activeSelf())
        DisplayOptionsMenu(false);
    else if (scene().quitAsked)
        scene().quitAsked(); // the leaving moment is kept first, as at every quit
    else
        scene().RequestQuit();
}

bool SceneOptions::IsInMainMenu() const {
    return scene().buildIndex == MenuSceneIndex;
}

void SceneOptions::StartGame(bool flag) {
    Services::audio->PlaySFX("button");
    if (flag)
        LoadGame();
    else
        LoadMainMenu();
}

void SceneOptions::LoadGame() {
    if (panelOptions) panelOptions->DisableMainMenu();
    LeaveFor(GameSceneIndex, "GameMusic");
}

void SceneOptions::LoadMainMenu() {
    if (panelOptions) panelOptions->DisablePauseMenu();
    LeaveFor(MenuSceneIndex, "MenuMusic");
}

void SceneOptions::LeaveFor(int sceneIndex, const char* music) {
    leaving_ = true;
    // The tune is not in the menu's playlist yet: it is brought in for the cross-fade.
    if (Services::audio->LoadOne(PlaylistFolder(), music))
        Services::audio->PlayMusic(music, MusicTransition::CrossFade, MusicFadeSeconds);
    if (blackscreenAnimator) blackscreenAnimator->SetTrigger("toOpaque");
    StartRoutine(LoadAfterFade(sceneIndex));
}

Routine SceneOptions::LoadAfterFade(int sceneIndex) {
    co_await Wait(fadeToTransparentAnimationClip.length);
    scene().LoadScene(sceneIndex);
}

void SceneOptions::DisplayOptionsMenu(bool flag) {
    Services::audio->PlaySFX("button");
    if (!panelOptions) return;
    if (flag)
        panelOptions->ShowOptionsMenu();
    else
        panelOptions->HideOptionsMenu();
}

void SceneOptions::DisplayPauseMenu(bool flag) {
    if (!panelOptions || !panelOptions->pauseMenu || leaving_) return;
    if (flag == pauseHeld_) return;
    if (flag && (GameKernel::Guiding().IsGuiding() || InputGate::Blocked() || PanelShown())) return;
    Services::audio->PlaySFX("button");
    if (flag) {
        GamePause::Instance->Pause(this);
        pauseHeld_ = true;
        InputGate::Hold(this);
        panelOptions->ShowPauseMenu();
        return;
    }
    panelOptions->HidePauseMenu();
    pauseHeld_ = false;
    InputGate::Release(this);
    GamePause::Instance->Continue(this);
}

bool SceneOptions::CloseTopMenu() {
    if (!panelOptions) return false;
    if (panelOptions->OptionsMenuIsOpen()) {
        if (!leaving_) DisplayOptionsMenu(false);
        return true;
    }
    if (pauseHeld_) {
        DisplayPauseMenu(false);
        return true;
    }
    return false;
}

bool SceneOptions::PauseMenuIsOpen() const {
    return pauseHeld_;
}

void SceneOptions::OnDestroy() {
    // A pause menu open as the game goes lets go of the board with it.
    if (pauseHeld_) InputGate::Release(this);
}

void SceneOptions::PlaySoundInPlaylist(int index) {
    if (index >= 0) Services::audio->PlaySFXAt(size_t(index));
}

void SceneOptions::QuitGame() {
    Services::audio->PlaySFX("button");
}

void SceneOptions::Exit() {}
} // namespace mf
