/*
 * Builds the shell's object tree in one pass, then reads its live state back for the snapshot. The
 * widgets come before the managers, because the managers are handed direct pointers to them;
 * button presses are therefore collected first and wired once the scene controller exists.
 * Templates hold only a build function, so a message's objects are made when one is shown. The
 * snapshot finds the managers through their published instances and copes with their absence.
 */
#include "state/StateSceneBuilder.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/Widgets.h"
#include "state/Coins.h"
#include "state/Diamonds.h"
#include "state/GameKernel.h"
#include "state/GamePause.h"
#include "state/OnScreenMessage.h"
#include "state/Panel.h"
#include "state/SaveBeat.h"
#include "state/SceneController.h"
#include "state/StartCover.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <iterator>
#include <utility>
#include <vector>

namespace mf {
namespace {

// The close button hangs under the frame while the picture hangs under the root, so the two can be
// shown or moved apart. MessageParts keeps pointers to them, which spares its user a search by
// child position.
Template MessageTemplate() {
    return Template{
        "Message", [](Scene& s, GameObject* parent) {
            GameObject* root = s.CreateObject("Message", parent);
            root->AddComponent<RectTransform>(Vec2{820, 360});
            auto* parts = root->AddComponent<MessageParts>();
            GameObject* frame = MakeImage(s, root, "Frame", "", {820, 360}, {0, 0}, Color::Rgb(0, 0, 0, 0));
            parts->frame = frame->GetComponent<Image>();
            parts->close = MakeButton(s, frame, "CloseButton", "close_button", "", {90, 90}, {370, 140},
                                      Color::Rgb(200, 60, 60, 0));
            GameObject* picture =
                MakeImage(s, root, "Picture", "", {780, 320}, {0, 0}, Color::Rgb(40, 40, 50));
            picture->GetComponent<Image>()->preserveAspect = true;
            parts->picture = picture->GetComponent<Image>();
            return root;
        }};
}

// Walks depth first, so a panel is listed before the panels nested in it. A hidden or destroyed
// object ends the walk for its whole subtree: a panel that is itself active but sits under a
// hidden parent is not reported.
void CollectPanels(const GameObject* o, nlohmann::json& out) {
    if (!o->activeSelf() || o->IsDestroyed()) return;
    if (auto* p = o->GetComponent<Panel>()) out.push_back(p->panelName);
    for (const GameObject* c : o->children())
        CollectPanels(c, out);
}
} // namespace

SceneRoots StateSceneBuilder::Build(Scene& s, const SceneControllerSwitches& switches,
                                    const StartValues& start, const SaveBeatTimings& beat) {
    SceneRoots roots;
    // ---- the device check with its cover, over everything until it reveals the scene ----
    GameObject* device = Canvas::Create(s, "StartCover", 100);
    auto* check = device->AddComponent<StartCover>();
    check->cover = MakeImage(s, device, "Cover", "", {1080, 1920}, {0, 0}, Color::Rgb(20, 18, 28));

    roots.world = s.CreateObject("World");
    check->turnSceneOn = roots.world;
    // StartCover sits on its own canvas and not under this object: components under a hidden
    // object wait until it is shown, so its routine could never run to show it.
    roots.world->SetActive(false);

    // ---- the UI ----
    roots.canvas = Canvas::Create(s, "Canvas", 0);
    roots.panels = Canvas::Create(s, "PanelCanvas", 10);
    // Centred at half its own size, 1080 / 2 = 540 and 130 / 2 = 65, the bar lies flush with the
    // top edge. Its children are placed from its centre: the coin at -460 is centred 540 - 460 =
    // 80 from the left.
    GameObject* top = MakeImage(s, roots.canvas, "TopBar", "", {1080, 130}, CanvasPoint(540, 65),
                                Color::Rgb(20, 20, 30, 170));
    GameObject* coinImage =
        MakeImage(s, top, "CoinImage", "coin", {90, 90}, {-460, 0}, Color::Rgb(240, 190, 40));
    Text* coinText = MakeLabel(s, top, "CoinText", "", {300, 90}, {-250, 0}, 60, TextAlign::Left);
    MakeImage(s, top, "DiamondImage", "diamond", {90, 90}, {120, 0}, Color::Rgb(80, 200, 240));
    Text* diamondText = MakeLabel(s, top, "DiamondText", "", {220, 90}, {290, 0}, 60, TextAlign::Left);
    Button* diamondShop = MakeButton(s, top, "DiamondShopButton", "button_green", "+", {90, 90}, {470, 0},
                                     Color::Rgb(70, 180, 80), 64);

    // The openers in a row in the sky under the top bar: the house stands on the left and the
    // zombies walk along the road, so the sky is the one free place of the street.
    struct Opener {
        const char* name;
        const char* caption;
        const char* sprite;
        Color fallback;
        // A pointer to the method, not a bound call, since no controller exists yet when the table
        // is filled.
        void (SceneController::*open)();
    };
    const Opener openers[] = {
        {"SpinButton", "Spin", "button_orange", Color::Rgb(240, 140, 40), &SceneController::OpenSpin},
        {"TimeWarpButton", "Warp", "button_blue", Color::Rgb(60, 120, 220), &SceneController::TimeWarp},
        {"DoubleSpeedButton", "x2", "button_blue", Color::Rgb(60, 120, 220),
         &SceneController::boostLessonOpen},
        {"MembershipButton", "VIP", "button_red", Color::Rgb(200, 60, 60), &SceneController::OpenMembership},
    };
    // Holds each button with its method until the controller is made further down.
    std::vector<std::pair<Button*, void (SceneController::*)()>> wiring;
    for (size_t i = 0; i < std::size(openers); ++i) {
        const Opener& o = openers[i];
        // The centres fall at x = 520, 670, 820 and 970. Buttons 140 wide at a step of 150 leave
        // gaps of 10, and the last ends at 1040 of 1080; a fifth at 1120 would be off the screen.
        wiring.emplace_back(MakeButton(s, roots.canvas, o.name, o.sprite, o.caption, {140, 110},
                                       CanvasPoint(520 + 150 * float(i), 210), o.fallback),
                            o.open);
    }
    // Lives in the top bar but goes through the same one-panel-at-a-time gate as the row.
    wiring.emplace_back(diamondShop, &SceneController::CreateDiamondShop);

    roots.notices = Canvas::Create(s, "NoticeCanvas", 20);
    GameObject* pressAgain = MakeImage(s, roots.notices, "PressBackButtonAgainImage", "press_again",
                                       {700, 160}, CanvasPoint(540, 1650), Color::Rgb(20, 20, 30, 210));
    // Without the picture, only a plain coloured box would show, so the wording is added as text.
    if (!HasSprite("press_again"))
        MakeLabel(s, pressAgain, "Label", "Press back again to quit", {680, 140}, {0, 0}, 44);
    // Stays hidden until the controller's first back press shows it.
    pressAgain->SetActive(false);

    // ---- the managers ----
    roots.managers = s.CreateObject("Managers");
    // First: every feature's manager reaches the kernel from its Awake on.
    s.CreateObject("GameKernel", roots.managers)->AddComponent<GameKernel>();
    auto* sc = s.CreateObject("SceneController", roots.managers)->AddComponent<SceneController>();
    sc->savingEnabled = switches.savingEnabled;
    sc->showUnlockedItem = switches.showUnlockedItem;
    sc->showLevelUpPanel = switches.showLevelUpPanel;
    sc->showOfflineEarning = switches.showOfflineEarning;
    sc->pressBackButtonAgainImage = pressAgain;
    sc->panelParent = roots.panels;
    // The shops', the membership's, the wheel's and the offline earnings' templates come from
    // their own builders.
    sc->offlineEarningsTripleButton = switches.offlineEarningsTripleButton;
    for (auto& [button, open] : wiring) {
        // Copied into a plain variable because C++17 lambdas cannot capture a structured binding.
        // The listener then keeps the pointer by value, as the wiring list is gone once Build
        // returns.
        auto fn = open;
        button->onClick.AddListener([fn] { SceneController::Instance->PressOpener(fn); });
    }
    s.CreateObject("PauseGame", roots.managers)->AddComponent<GamePause>();
    s.CreateObject("SaveBeat", roots.managers)->AddComponent<SaveBeat>()->interval = beat.interval;
    auto* message = s.CreateObject("ShowMessage", roots.managers)->AddComponent<OnScreenMessage>();
    message->messageTemplate = MessageTemplate();
    message->messageParent = roots.panels;
    auto* coins = s.CreateObject("Coins", roots.managers)->AddComponent<Coins>();
    coins->coinField = coinText;
    coins->imageCoins = coinImage;
    auto* diamonds = s.CreateObject("Diamonds", roots.managers)->AddComponent<Diamonds>();
    diamonds->diamond = start.diamond;
    diamonds->text = diamondText;
    return roots;
}

// A missing manager gives zero or false, so the keys are there in every snapshot.
void StateSceneBuilder::Snapshot(const Scene& s, nlohmann::json& j) {
    // Always a number: the wallet keeps its balance finite, and this holds the snapshot to it.
    const double coins = Coins::Instance ? Coins::Instance->coin : 0.0;
    j["coins"] = std::isfinite(coins) ? coins : 0.0;
    j["diamonds"] = Diamonds::Instance ? Diamonds::Instance->diamond : 0;
    j["diamonds_earned"] = Diamonds::Instance ? Diamonds::Instance->earnedThisRun : 0;
    // Made an array explicitly: a default json value would be written as null, not [], when no
    // panel is open.
    nlohmann::json panels = nlohmann::json::array();
    for (const GameObject* root : s.roots())
        CollectPanels(root, panels);
    j["panels"] = panels;
    j["message_visible"] = OnScreenMessage::Instance && OnScreenMessage::Instance->messageIsVisible;
    const SaveBeat* beat = SaveBeat::Instance.get();
    j["save_beat"] = {{"interval", beat ? beat->interval : 0.0f}, {"beats", beat ? beat->beats() : 0}};
}
} // namespace mf
