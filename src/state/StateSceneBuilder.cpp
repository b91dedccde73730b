#include "state/StateSceneBuilder.h"

#include "economy/OfflineEarning.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/Widgets.h"
#include "state/CheckPlayersDevice.h"
#include "state/Coins.h"
#include "state/Diamonds.h"
#include "state/GameKernel.h"
#include "state/Panel.h"
#include "state/PauseGame.h"
#include "state/SaveBeat.h"
#include "state/SceneController.h"
#include "state/ShowMessage.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <iterator>
#include <utility>
#include <vector>

namespace mf {
namespace {
// Welcome back: what the board earned while the player was away, and five ways to take it.
// The buttons hang under the frame, each named for a script's `button NAME`.
Template OfflineEarningsTemplate(bool tripleButton) {
    return Template{
        "OfflineEarnings", [tripleButton](Scene& s, GameObject* parent) {
            GameObject* root =
                MakeImage(s, parent, "OfflineEarnings", "", {1080, 1920}, {0, 0}, Color::Rgb(0, 0, 0, 170));
            auto* panel = root->AddComponent<Panel>();
            panel->panelName = "OfflineEarnings";
            auto* offline = root->AddComponent<OfflineEarning>();
            // Laid out from the frame's top edge, so the frame is only as tall as its buttons.
            const float height = tripleButton ? 1210.0f : 1040.0f;
            const float top = height / 2;
            GameObject* frame =
                MakeImage(s, root, "Frame", "panel_frame", {900, height}, {0, 0}, Color::Rgb(70, 60, 90));
            MakeImage(s, frame, "Header", "panel_header", {900, 150}, {0, top - 75},
                      Color::Rgb(120, 90, 160));
            MakeLabel(s, frame, "Title", "Welcome back!", {760, 120}, {0, top - 75}, 68);
            offline->closeButton = MakeButton(s, frame, "OfflineCloseButton", "close_button",
                                              HasSprite("close_button") ? "" : "X", {110, 110},
                                              {400, top - 60}, Color::Rgb(200, 60, 60));
            panel->backButton = offline->closeButton;
            MakeLabel(s, frame, "Note", "Your board earned while you were away", {800, 80}, {0, top - 230},
                      40);
            MakeImage(s, frame, "CoinImage", "coin", {150, 150}, {-250, top - 380}, Color::Rgb(240, 190, 40));
            offline->amountText =
                MakeLabel(s, frame, "AmountText", "", {520, 150}, {90, top - 380}, 110, TextAlign::Left);
            offline->amountText->color = Color::Rgb(255, 214, 90);

            offline->collectButton = MakeButton(s, frame, "OfflineCollectButton", "button_green", "Collect",
                                                {620, 140}, {0, top - 560}, Color::Rgb(70, 180, 80), 60);
            Button* video = MakeButton(s, frame, "OfflineVideoButton", "button_orange", "", {620, 140},
                                       {0, top - 730}, Color::Rgb(240, 140, 40));
            MakeImage(s, video->gameObject(), "VideoIcon", "video", {100, 100}, {-220, 0},
                      Color::Rgb(250, 250, 250));
            MakeLabel(s, video->gameObject(), "Label", "x2  Watch a video", {460, 140}, {50, 0}, 52);
            offline->videoButton = video;
            Button* triple = MakeButton(s, frame, "OfflineTripleButton", "button_blue", "x3  Collect triple",
                                        {620, 140}, {0, top - 900}, Color::Rgb(60, 120, 220), 52);
            triple->gameObject()->SetActive(tripleButton);
            offline->tripleButton = triple;
            Button* member =
                MakeButton(s, frame, "OfflineMembershipButton", "button_red", "", {620, 120},
                           {0, top - (tripleButton ? 1060.0f : 900.0f)}, Color::Rgb(200, 60, 60));
            MakeImage(s, member->gameObject(), "StarIcon", "star", {80, 80}, {-240, 0},
                      Color::Rgb(255, 214, 90));
            MakeLabel(s, member->gameObject(), "Label", "VIP: +20% offline", {460, 120}, {40, 0}, 46);
            offline->membershipButton = member;
            return root;
        }};
}

Template MessageTemplate() {
    return Template{
        "TileMassage", [](Scene& s, GameObject* parent) {
            GameObject* root = s.CreateObject("TileMassage", parent);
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
    GameObject* device = Canvas::Create(s, "CheckPlayersDevice", 100);
    auto* check = device->AddComponent<CheckPlayersDevice>();
    check->cover = MakeImage(s, device, "Cover", "", {1080, 1920}, {0, 0}, Color::Rgb(20, 18, 28));

    roots.world = s.CreateObject("World");
    check->turnSceneOn = roots.world;
    roots.world->SetActive(false);

    // ---- the UI ----
    roots.canvas = Canvas::Create(s, "Canvas", 0);
    roots.panels = Canvas::Create(s, "PanelCanvas", 10);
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
        void (SceneController::*open)();
    };
    const Opener openers[] = {
        {"SpinButton", "Spin", "button_orange", Color::Rgb(240, 140, 40), &SceneController::OpenSpin},
        {"TimeWarpButton", "Warp", "button_blue", Color::Rgb(60, 120, 220), &SceneController::TimeWarp},
        {"DoubleSpeedButton", "x2", "button_blue", Color::Rgb(60, 120, 220),
         &SceneController::OpenBoostSistem},
        {"MembershipButton", "VIP", "button_red", Color::Rgb(200, 60, 60), &SceneController::OpenMembership},
    };
    std::vector<std::pair<Button*, void (SceneController::*)()>> wiring;
    for (size_t i = 0; i < std::size(openers); ++i) {
        const Opener& o = openers[i];
        wiring.emplace_back(MakeButton(s, roots.canvas, o.name, o.sprite, o.caption, {140, 110},
                                       CanvasPoint(520 + 150 * float(i), 210), o.fallback),
                            o.open);
    }
    wiring.emplace_back(diamondShop, &SceneController::CreateDiamontShop);

    roots.notices = Canvas::Create(s, "NoticeCanvas", 20);
    GameObject* pressAgain = MakeImage(s, roots.notices, "PressBackButtonAgainImage", "press_again",
                                       {700, 160}, CanvasPoint(540, 1650), Color::Rgb(20, 20, 30, 210));
    if (!HasSprite("press_again"))
        MakeLabel(s, pressAgain, "Label", "Press back again to quit", {680, 140}, {0, 0}, 44);
    pressAgain->SetActive(false);

    // ---- the managers ----
    roots.managers = s.CreateObject("Managers");
    // First: every feature's manager reaches the kernel from its Awake on.
    s.CreateObject("GameKernel", roots.managers)->AddComponent<GameKernel>();
    auto* sc = s.CreateObject("SceneController", roots.managers)->AddComponent<SceneController>();
    sc->SavingEnabled = switches.SavingEnabled;
    sc->ShowUnlockedItem = switches.ShowUnlockedItem;
    sc->ShowLevelUpPanel = switches.ShowLevelUpPanel;
    sc->ShowOfflineEarning = switches.ShowOfflineEarning;
    sc->PressBackButtonAgainImage = pressAgain;
    sc->PanelParent = roots.panels;
    // The shops', the membership's and the wheel's templates come from their own builders.
    sc->OfflineEarnings = OfflineEarningsTemplate(switches.OfflineEarningsTripleButton);
    for (auto& [button, open] : wiring) {
        auto fn = open;
        button->onClick.AddListener([fn] { SceneController::Instance->PressOpener(fn); });
    }
    s.CreateObject("PauseGame", roots.managers)->AddComponent<PauseGame>();
    s.CreateObject("SaveBeat", roots.managers)->AddComponent<SaveBeat>()->interval = beat.interval;
    auto* message = s.CreateObject("ShowMessage", roots.managers)->AddComponent<ShowMessage>();
    message->TileMassage = MessageTemplate();
    message->MessageParent = roots.panels;
    auto* coins = s.CreateObject("Coins", roots.managers)->AddComponent<Coins>();
    coins->coinField = coinText;
    coins->imageCoins = coinImage;
    auto* diamonds = s.CreateObject("Diamonds", roots.managers)->AddComponent<Diamonds>();
    diamonds->Diamond = start.Diamond;
    diamonds->text = diamondText;
    return roots;
}

void StateSceneBuilder::Snapshot(const Scene& s, nlohmann::json& j) {
    // Always a number: the wallet keeps its balance finite, and this holds the snapshot to it.
    const double coins = Coins::Instance ? Coins::Instance->_coin : 0.0;
    j["coins"] = std::isfinite(coins) ? coins : 0.0;
    j["diamonds"] = Diamonds::Instance ? Diamonds::Instance->Diamond : 0;
    nlohmann::json panels = nlohmann::json::array();
    for (const GameObject* root : s.roots())
        CollectPanels(root, panels);
    j["panels"] = panels;
    j["message_visible"] = ShowMessage::Instance && ShowMessage::Instance->MessageIsVisible;
    const SaveBeat* beat = SaveBeat::Instance.get();
    j["save_beat"] = {{"interval", beat ? beat->interval : 0.0f}, {"beats", beat ? beat->beats() : 0}};
}
} // namespace mf
