#pragma once
// The shell around the game: frame rate and screen, the layer pairs that never collide, the
// feature panels (refused while a tutorial step holds the game), and the back key (which the
// topmost open panel answers first, the pause and options menus among them; see OpenPanels).
#include "platform/core/Component.h"
#include "platform/core/Published.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace mf {
class SceneController : public Component {
  public:
    static inline Published<SceneController> Instance{"SceneController"};

    Template membership;
    Template shop;
    Template spin;
    Template diamondShop;
    Template timeWarp;
    Template doubleSpeedTemplate;
    Template offlineEarnings;
    // Dropped from the sky by a developer key.
    Template bomb;
    // The developer's bomb, let go over the street (the developer keys').
    void DropBomb();
    bool showOfflineEarning = true;
    bool appQuitting = false;
    bool showUnlockedItem = true;
    bool showLevelUpPanel = true;
    bool savingEnabled = true;
    bool backButtonPressed = false;
    Ref<GameObject> pressBackButtonAgainImage;
    // Where panels are made: the UI canvas.
    Ref<GameObject> panelParent;

    // The pairs of physics layers that never collide (spent projectiles and fallen zombies on
    // 11 pass through everything).
    static const std::vector<std::pair<int, int>>& IgnoredLayerPairs();
    // The layer kept in a physics world of its own: 11 meets nothing but the floor, so a
    // bombing's falling corpses are never paired against the living street.
    static constexpr int FloorOnlyLayer = 11;

    // The gate every gated save asks.
    static bool SavingIsOn() { return Instance && Instance->savingEnabled; }
    // While the opening tutorial runs, what its play spends and earns (the coins, the unit prices,
    // the experience, the reached level) stays out of the store, as its board and street do: a
    // start after a quit begins the tutorial again with what it began with. The tutorial sets it.
    bool holdProgress = false;
    static bool ProgressIsHeld() { return Instance && Instance->holdProgress; }
    // The game's pause menu is up: the feature panels wait (their buttons lie under it).
    static bool PauseMenuIsOpen();
    // The game's pause and options menus, handed by their owner as it wakes (none: a scene built
    // without them): is the pause menu up; close the topmost menu (false when none was open).
    std::function<bool()> pauseMenuShown;
    std::function<bool()> closeTopMenu;
    // Opens the boost's panel from its template (the boost's own opening, handed by its builder).
    std::function<void(const Template&)> openBoostPanel;
    // The offline earnings' panel offers the triple collect (read by the builder of its template).
    bool offlineEarningsTripleButton = false;

    void OpenMembership();
    void TimeWarp();
    void OpenSpin();
    void CreateDiamondShop();
    void CreateShop();
    void boostLessonOpen();
    // A press of one of the play's panel buttons (the shops, the wheel, the time warp, the
    // membership, the boost): they lie under any open panel, so a tap cannot reach them then, and
    // a press from anywhere else (a script) does nothing too, rather than stack a panel under the
    // open one.
    void PressOpener(void (SceneController::*open)());
    // The offline earnings' panel, or null when it may not open now (a tutorial step, the switch
    // off); its owner fills it in.
    GameObject* OpenOfflineEarnings();

    // Waits while a panel is open, then runs action; start it on the component that queues.
    static Routine ShowThePanelAfterClosingThePrevious(std::function<void()> action);
    Routine AppQuitting();
    Routine BackButtonIsPressed();
    // A quit from outside the game (time up, a quit signal, the window closed): the leaving moment
    // is saved from the network time as at the back-key quit, then the quit goes ahead.
    Routine QuitAsked();

    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    GameObject* OpenPanel(const Template& panel);
    bool quitting_ = false; // the quit has begun: further presses change nothing
};
} // namespace mf
