#include "economy/EconomySceneBuilder.h"

#include "economy/Android_Notification_Center.h"
#include "economy/BoostSistem.h"
#include "economy/BufferPrice.h"
#include "economy/CheckInternetConnection.h"
#include "economy/Experience.h"
#include "economy/OfflineEarning.h"
#include "economy/TimeController.h"
#include "economy/TimeWarp.h"
#include "economy/Upgrades.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/Widgets.h"
#include "state/NumberFormat.h"
#include "state/Panel.h"
#include "state/SceneController.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <string>

namespace mf {
namespace {
constexpr int kGiftPlaces = 3; // icons per kind: a level gives at most three gifts
const Color kFrame = Color::Rgb(70, 60, 90);
const Color kHeader = Color::Rgb(120, 90, 160);

// The dimmed sheet with its frame and header that every panel of ours sits on.
GameObject* Sheet(Scene& s, GameObject* parent, const std::string& name, const std::string& title,
                  Vec2 frameSize, GameObject** frameOut, float headerWidth = 0) {
    GameObject* root = MakeImage(s, parent, name, "", {1080, 1920}, {0, 0}, Color::Rgb(0, 0, 0, 150));
    root->AddComponent<Panel>()->panelName = name;
    GameObject* frame = MakeImage(s, root, "Frame", "panel_frame", frameSize, {0, 0}, kFrame);
    const float top = frameSize.y / 2 - 75;
    const float header = headerWidth > 0 ? headerWidth : frameSize.x;
    MakeImage(s, frame, "Header", "panel_header", {header, 150}, {0, top}, kHeader);
    MakeLabel(s, frame, "Title", title, {header - 160, 120}, {0, top}, 64);
    *frameOut = frame;
    return root;
}

Button* CloseCross(Scene& s, GameObject* frame, const std::string& name, Vec2 frameSize) {
    return MakeButton(s, frame, name, "close_button", HasSprite("close_button") ? "" : "X", {110, 110},
                      {frameSize.x / 2 - 50, frameSize.y / 2 - 60}, Color::Rgb(200, 60, 60));
}

// The level-up panel: the level in a star, one group of icons per kind of gift (tile, house,
// diamonds, money) with an icon per place, and two buttons that close it and hand out the gifts.
Template ExperiencePanelTemplate() {
    return Template{"ExperiencePanel", [](Scene& s, GameObject* parent) {
                        const Vec2 size{900, 1000};
                        GameObject* frame = nullptr;
                        GameObject* root = Sheet(s, parent, "ExperiencePanel", "Level up!", size, &frame);
                        CloseCross(s, frame, "ExperienceCloseButton", size);
                        MakeImage(s, frame, "Star", "star", {240, 240}, {0, 220}, Color::Rgb(250, 210, 60));
                        MakeLabel(s, frame, "LevelText", "", {200, 120}, {0, 210}, 84);
                        MakeLabel(s, frame, "GiftsTitle", "Your gifts", {700, 80}, {0, 40}, 52);
                        GameObject* gifts = s.CreateObject("Gifts", frame);
                        gifts->AddComponent<RectTransform>(Vec2{900, 300});
                        struct Kind {
                            const char* group;
                            const char* sprite;
                            Color fallback;
                            bool amount;
                        };
                        const Kind kinds[] = {{"TileGifts", "tile", Color::Rgb(150, 120, 90), false},
                                              {"HouseGifts", "house_2", Color::Rgb(190, 120, 80), false},
                                              {"DiamondGifts", "diamond", Color::Rgb(80, 200, 240), true},
                                              {"MoneyGifts", "coin", Color::Rgb(240, 190, 40), true}};
                        for (const Kind& k : kinds) {
                            GameObject* group = s.CreateObject(k.group, gifts);
                            group->AddComponent<RectTransform>(Vec2{900, 300});
                            for (int i = 0; i < kGiftPlaces; ++i) {
                                GameObject* icon =
                                    MakeImage(s, group, fmt::format("Gift{}", i), "", {240, 260},
                                              {-260.0f + 260.0f * float(i), -140}, Color::Rgb(50, 44, 70));
                                GameObject* pic =
                                    MakeImage(s, icon, "Picture", k.sprite, {170, 170}, {0, 20}, k.fallback);
                                pic->GetComponent<Image>()->preserveAspect = true;
                                if (k.amount)
                                    MakeLabel(s, icon, "Amount", "", {240, 70}, {0, -95}, 46);
                                else
                                    MakeLabel(s, icon, "Amount",
                                              std::string(k.group) == "TileGifts" ? "New tile" : "New house",
                                              {240, 70}, {0, -95}, 40);
                                icon->SetActive(false);
                            }
                        }
                        MakeButton(s, frame, "ExperienceOkButton", "button_green", "Collect", {420, 130},
                                   {0, -390}, Color::Rgb(70, 180, 80));
                        return root;
                    }};
}

// The double-speed panel: the bar (its first child the remaining time, then one field per block,
// each with its fill), the video and diamonds buttons, and two close buttons.
Template DoubleSpeedPanelTemplate(int fields) {
    return Template{
        "DoubleSpeedTemplate", [fields](Scene& s, GameObject* parent) {
            const Vec2 size{940, 1000};
            GameObject* frame = nullptr;
            GameObject* root = Sheet(s, parent, "DoubleSpeedTemplate", "Double speed", size, &frame);
            CloseCross(s, frame, "BoostCloseButton", size);
            MakeImage(s, frame, "Clock", "clock", {200, 200}, {0, 230}, Color::Rgb(90, 170, 230));
            MakeLabel(s, frame, "Explain", "Earnings and fire rate x2", {820, 80}, {0, 90}, 46);
            GameObject* bar = s.CreateObject("SliderBar", frame);
            bar->AddComponent<RectTransform>(Vec2{860, 200});
            bar->localPosition = {0, -40};
            MakeLabel(s, bar, "TimeText", "00:00:00", {600, 80}, {0, 60}, 56);
            const float w = 840.0f / float(fields);
            for (int k = 0; k < fields; ++k) {
                GameObject* field = MakeImage(s, bar, fmt::format("Field{}", k + 1), "bar_back", {w - 8, 60},
                                              {-420.0f + w * (float(k) + 0.5f), -30}, Color::Rgb(30, 20, 34));
                GameObject* fill =
                    MakeImage(s, field, "Fill", "bar_fill", {w - 20, 46}, {0, 0}, Color::Rgb(90, 200, 90));
                fill->SetActive(false);
            }
            Button* video = MakeButton(s, frame, "BoostVideoButton", "button_orange", "", {380, 150},
                                       {-210, -260}, Color::Rgb(240, 140, 40));
            MakeImage(s, video->gameObject(), "Icon", "video", {90, 90}, {-110, 0},
                      Color::Rgb(255, 255, 255));
            MakeLabel(s, video->gameObject(), "Label", "+2:30", {220, 100}, {50, 0}, 52);
            Button* diamonds = MakeButton(s, frame, "BoostDiamondsButton", "button_blue", "", {380, 150},
                                          {210, -260}, Color::Rgb(60, 120, 220));
            MakeImage(s, diamonds->gameObject(), "Icon", "diamond", {90, 90}, {-110, 0},
                      Color::Rgb(80, 200, 240));
            MakeLabel(s, diamonds->gameObject(), "Label", "3  +2:30", {240, 100}, {50, 0}, 48);
            MakeButton(s, frame, "BoostOkButton", "button_green", "OK", {300, 110}, {0, -410},
                       Color::Rgb(70, 180, 80));
            return root;
        }};
}

// The time-warp panel: child 0 the frame (its first child the close cross), child 1 the three
// offers (each a buy button, the hours and the coins it pays), child 2 a second close button.
Template TimeWarpTemplate() {
    return Template{
        "timeWarp", [](Scene& s, GameObject* parent) {
            const Vec2 size{940, 1100};
            GameObject* frame = nullptr;
            // A narrower ribbon: the cross comes first among the frame's children, so it is
            // drawn under the ribbon and must stand clear of it.
            GameObject* root = Sheet(s, parent, "timeWarp", "Time warp", size, &frame, 640);
            GameObject* cross = CloseCross(s, frame, "TimeWarpCloseButton", size)->gameObject();
            cross->SetSiblingIndex(0);
            GameObject* offers = s.CreateObject("Offers", root);
            offers->AddComponent<RectTransform>(Vec2{900, 800});
            const char* names[] = {"TimeWarpFirstButton", "TimeWarpSecondButton", "TimeWarpThirdButton"};
            for (int i = 0; i < 3; ++i) {
                const TimeWarp::Offer o = TimeWarp::Offers[i];
                const float y = 250.0f - 250.0f * float(i);
                GameObject* offer = MakeImage(s, offers, fmt::format("Offer{}", i + 1), "", {840, 220},
                                              {0, y}, Color::Rgb(50, 44, 70));
                Button* buy = MakeButton(s, offer, names[i], "button_blue", "", {260, 130}, {270, 0},
                                         Color::Rgb(60, 120, 220));
                MakeImage(s, buy->gameObject(), "Icon", "diamond_small", {60, 60}, {-70, 0},
                          Color::Rgb(80, 200, 240));
                MakeLabel(s, buy->gameObject(), "Price", std::to_string(o.diamonds), {150, 90}, {35, 0}, 52);
                MakeLabel(s, offer, "Hours", fmt::format("{} hours", int(o.hours)), {360, 80}, {-70, 45}, 54,
                          TextAlign::Left);
                MakeLabel(s, offer, "Coins", "", {360, 80}, {-70, -45}, 54, TextAlign::Left);
                MakeImage(s, offer, "Clock", "clock", {120, 120}, {-340, 0}, Color::Rgb(90, 170, 230));
                MakeImage(s, offer, "Coin", "coin_small", {60, 60}, {-330, -45}, Color::Rgb(240, 190, 40))
                    ->SetActive(false);
            }
            MakeButton(s, root, "TimeWarpOkButton", "button_green", "Later", {300, 110}, {0, -440},
                       Color::Rgb(70, 180, 80));
            root->AddComponent<TimeWarp>();
            return root;
        }};
}

// Daz Eruv: he jumps in over the panels when double speed starts, and leaves.
Template DazEruvTemplate(float seconds) {
    return Template{"DazEruv", [seconds](Scene& s, GameObject* parent) {
                        GameObject* root = s.CreateObject("DazEruv", parent);
                        root->AddComponent<RectTransform>(Vec2{1080, 1920});
                        GameObject* figure = MakeImage(s, root, "Figure", "daz_eruv", {480, 630}, {0, -200},
                                                       Color::Rgb(110, 140, 60));
                        figure->GetComponent<Image>()->raycastTarget = false;
                        Text* shout = MakeLabel(s, root, "Shout", "Double speed!", {900, 140}, {0, 230}, 96);
                        shout->outline = true;
                        root->localScale = {0.2f, 0.2f};
                        s.tweens.Scale(root, {1, 1}, seconds * 0.25f).SetEase(Ease::OutBack);
                        return root;
                    }};
}
} // namespace

void EconomySceneBuilder::Build(Scene& s, const SceneRoots& roots, const StartValues& start,
                                const EconomyData& economy) {
    CheckInternetConnection::Settings = economy.network;
    Text* earningText = MakeLabel(s, roots.canvas, "EarningPerSecondField", "", {360, 80},
                                  CanvasPoint(200, 200), 52, TextAlign::Left);
    auto* buffer = s.CreateObject("BufferPrice", roots.managers)->AddComponent<BufferPrice>();
    buffer->bufferMoney = start.bufferMoney;
    buffer->EarningPerSecondField = earningText;
    auto* time = s.CreateObject("TimeController", roots.managers)->AddComponent<TimeController>();
    time->MaxOfflineEarningPerSecond = economy.timeController.MaxOfflineEarningPerSecond;
    time->WaitSecondsToUnlockVideo = economy.timeController.WaitSecondsToUnlockVideo;
    time->StillRunningBeatSeconds = economy.timeController.StillRunningBeatSeconds;
    s.CreateObject("Android_Notification_Center", roots.managers)
        ->AddComponent<Android_Notification_Center>();

    // The experience bar under the earning, with the level in its star.
    GameObject* back = MakeImage(s, roots.canvas, "ExperienceBar", "bar_back", {360, 44},
                                 CanvasPoint(250, 275), Color::Rgb(30, 20, 34));
    GameObject* fill =
        MakeImage(s, back, "FrontImage", "bar_fill", {344, 30}, {0, 0}, Color::Rgb(90, 170, 230));
    fill->GetComponent<Image>()->fillAmount = 0.0f;
    MakeImage(s, roots.canvas, "ExperienceStar", "star", {96, 96}, CanvasPoint(56, 275),
              Color::Rgb(250, 210, 60));
    Text* level = MakeLabel(s, roots.canvas, "levelText", "1", {96, 60}, CanvasPoint(56, 280), 40);
    level->outline = true;
    auto* xp = s.CreateObject("Experience", roots.managers)->AddComponent<Experience>();
    xp->userExperience = start.userExperience;
    xp->IncreaseExperienceValue = economy.experience.IncreaseExperienceValue;
    xp->experienceForTheCurrentLevel = economy.experience.experienceForTheCurrentLevel;
    xp->bonusExperience = economy.experience.bonusExperience;
    xp->FrontImage = fill;
    xp->levelText = level;
    xp->ExperiencePanel = ExperiencePanelTemplate();
    xp->PanelParent = roots.panels;

    auto* upgrades = s.CreateObject("Upgrades", roots.managers)->AddComponent<Upgrades>();
    for (const UpgradeStep& d : economy.upgrades.discount)
        upgrades->Discount.emplace_back(d.price, d.precentage, "shop_discount");
    for (const UpgradeStep& l : economy.upgrades.looting)
        upgrades->Looting.emplace_back(l.price, l.precentage);
    upgrades->LootingSprite = "shop_looting";

    auto* boost = s.CreateObject("BoostSistem", roots.managers)->AddComponent<BoostSistem>();
    boost->fields = economy.boost.fields;
    boost->madMikeSeconds = economy.boost.dazEruvSeconds;
    boost->MadMikeTemplate = DazEruvTemplate(economy.boost.dazEruvSeconds);
    boost->CanvasParentMadMike = roots.notices;
    boost->PanelParent = roots.panels;

    // The scene controller opens these two; it is made before this builder runs.
    for (GameObject* m : roots.managers->children())
        if (auto* controller = m->GetComponent<SceneController>()) {
            controller->DoubleSpeedTemplate = DoubleSpeedPanelTemplate(economy.boost.fields);
            controller->timeWarp = TimeWarpTemplate();
        }
}

void EconomySceneBuilder::Snapshot(const Scene&, nlohmann::json& j) {
    j["earning_per_second"] = BufferPrice::EarningPerSecond;
    j["buffer"] = BufferPrice::Instance ? BufferPrice::Instance->bufferMoney : 0;
    j["boost_coefficient"] = BufferPrice::boostCoefficient;
    const Experience* xp = Experience::instance;
    j["experience"] = {{"level", xp ? xp->LevelOfExperience : 1},
                       {"points", xp ? xp->userExperience : 1.0f},
                       {"threshold", xp ? xp->Threshold(xp->LevelOfExperience) : 0.0f}};
    const Upgrades* up = Upgrades::Instance;
    j["upgrades"] = {{"discount", up ? up->DiscountLevel() : 0}, {"looting", up ? up->LootingLevel() : 0}};
    const BoostSistem* boost = BoostSistem::Instance;
    j["boost"] = {{"seconds_left", boost ? boost->time : 0}, {"coefficient", BufferPrice::boostCoefficient}};
    const TimeController* time = TimeController::Instance.get();
    const OfflineEarning* panel = time ? time->Panel() : nullptr;
    nlohmann::json offline = {
        {"last_time", nullptr}, {"panel", panel != nullptr}, {"amount", panel ? panel->totalEarning : 0.0f}};
    if (time && !time->LastTime.empty()) offline["last_time"] = time->LastTime;
    j["offline"] = offline;
}
} // namespace mf
