#include "state/SceneController.h"

#include "platform/Log.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "state/GameKernel.h"
#include "state/InputGate.h"
#include "state/OpenPanels.h"
#include "state/Panel.h"

namespace mf {
const std::vector<std::pair<int, int>>& SceneController::IgnoredLayerPairs() {
    static const std::vector<std::pair<int, int>> Pairs{{10, 10}, {11, 10}, {11, 8}, {11, 11},
                                                        {8, 12},  {11, 12}, {8, 13}, {14, 14},
                                                        {14, 10}, {14, 8},  {14, 11}};
    return Pairs;
}

bool SceneController::PauseMenuIsOpen() {
    const SceneController* controller = Instance.get();
    return controller && controller->pauseMenuShown && controller->pauseMenuShown();
}

void SceneController::Awake() {
    Instance.Publish(this);
    scene().keepScreenAwake = true;
    scene().targetFrameRate = 100;
    Scene* s = &scene();
    // The callback holds a Ref because it can outlive this component; once the component has gone,
    // the quit is requested at once, with no leaving time taken.
    scene().quitAsked = [s, self = Ref<SceneController>(this)] {
        if (self)
            self->StartRoutine(self->QuitAsked());
        else
            s->RequestQuit();
    };
}

void SceneController::Start() {
    // The return's offline earnings are measured from here (the time keeper's).
    GameKernel::Instance->events.gameSceneStarted.Invoke();
    PhysicsWorld& physics = PhysicsWorld::Of(scene());
    for (auto [a, b] : IgnoredLayerPairs())
        physics.IgnoreLayerCollision(a, b);
    physics.KeepLayerApart(FloorOnlyLayer);
}

void SceneController::Update() {
    if (scene().input.BackDown()) {
        // The topmost open panel answers the back key (the pause and options menus among them),
        // as its close does or not at all; only over the play does back ask for a second press
        // to quit. (A scene built without the menus has no glue.)
        if (!OpenPanels::PressBack() && (!closeTopMenu || !closeTopMenu())) StartRoutine(AppQuitting());
    }
}

void SceneController::DropBomb() {
    if (!bomb.build) return;
    GameObject* b = scene().Instantiate(bomb, Vec2{4.0f, 5.5f});
    if (auto* body = b->GetComponent<Rigidbody2D>()) body->SetBodyType(BodyType::Dynamic);
}

GameObject* SceneController::OpenPanel(const Template& panel) {
    if (!panel.build) {
        LogWarning("The panel '{}' cannot open: the scene was built without it", panel.name);
        return nullptr;
    }
    // The panel holds the board itself while it shows (see Panel.h).
    return scene().Instantiate(panel, panelParent.get());
}

void SceneController::PressOpener(void (SceneController::*open)()) {
    // One panel at a time; but the shop lesson's shop opens over a call for help that came in
    // while the lesson began, whose countdown the lesson's pause holds: else neither could end.
    const bool lessonShop =
        open == &SceneController::CreateShop && GameKernel::Guiding().Teaches(Guide::Lesson::Shop);
    if (OpenPanels::Any() && !lessonShop) return;
    (this->*open)();
}

void SceneController::OpenMembership() {
    if (GameKernel::Guiding().IsGuiding() || PauseMenuIsOpen()) return;
    OpenPanel(membership);
}

void SceneController::TimeWarp() {
    if (GameKernel::Guiding().IsGuiding() || PauseMenuIsOpen()) return;
    OpenPanel(timeWarp);
}

void SceneController::OpenSpin() {
    if (GameKernel::Guiding().IsGuiding() || PauseMenuIsOpen()) return;
    OpenPanel(spin);
}

void SceneController::CreateDiamondShop() {
    if (GameKernel::Guiding().IsGuiding() || PauseMenuIsOpen()) return;
    OpenPanel(diamondShop);
}

void SceneController::CreateShop() {
    if (PauseMenuIsOpen()) return;
    // Only the shop lesson's shop opens while the tutorial leads; the lesson hears it open.
    const Guide& guide = GameKernel::Guiding();
    if (guide.IsGuiding() && !guide.Teaches(Guide::Lesson::Shop)) return;
    OpenPanel(shop);
}

void SceneController::boostLessonOpen() {
    if (PauseMenuIsOpen()) return;
    // Only the boost lesson's panel opens while the tutorial leads; the lesson hears it open.
    const Guide& guide = GameKernel::Guiding();
    if (guide.IsGuiding() && !guide.Teaches(Guide::Lesson::Boost)) return;
    if (!doubleSpeedTemplate.build) {
        LogWarning("The double speed panel cannot open: the scene was built without it");
        return;
    }
    // The boost keeps its panel between openings while boost time remains.
    if (openBoostPanel) openBoostPanel(doubleSpeedTemplate);
}

GameObject* SceneController::OpenOfflineEarnings() {
    if (GameKernel::Guiding().IsGuiding() || !showOfflineEarning) return nullptr;
    return OpenPanel(offlineEarnings);
}

Routine SceneController::ShowThePanelAfterClosingThePrevious(std::function<void()> action) {
    co_await WaitWhile([] { return InputGate::Blocked(); });
    action();
}

Routine SceneController::AppQuitting() {
    if (quitting_) co_return;
    if (!backButtonPressed) {
        StartRoutine(BackButtonIsPressed());
        co_return;
    }
    quitting_ = true;
    GameKernel::Instance->events.quitBegun.Invoke();
    co_await WaitUntil([this] { return appQuitting; });
    co_await NextFrame();
    GameKernel::Instance->events.quitByBackKey.Invoke();
    scene().RequestQuit();
}

Routine SceneController::QuitAsked() {
    // The back-key quit already on its way asks for the quit itself.
    if (quitting_) co_return;
    quitting_ = true;
    GameKernel::Instance->events.quitBegun.Invoke();
    co_await WaitUntil([this] { return appQuitting; });
    scene().RequestQuit();
}

Routine SceneController::BackButtonIsPressed() {
    backButtonPressed = true;
    GameObject* image = pressBackButtonAgainImage.get();
    if (image) {
        image->localScale = {0, 0};
        image->SetActive(true);
        scene().tweens.Scale(image, {1.35f, 1.35f}, 0.2f).SetOwner(this);
    }
    co_await Wait(1.8f);
    image = pressBackButtonAgainImage.get();
    if (!image) {
        backButtonPressed = false;
        co_return;
    }
    scene().tweens.Scale(image, {0, 0}, 0.2f).SetOwner(this).OnComplete([this] {
        backButtonPressed = false;
        if (GameObject* img = pressBackButtonAgainImage.get()) img->SetActive(false);
    });
}
} // namespace mf
