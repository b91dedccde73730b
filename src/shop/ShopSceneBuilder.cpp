#include "shop/ShopSceneBuilder.h"

#include "board/UnitManager.h"
#include "board/UnitPrice.h"
#include "economy/BufferPrice.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/Widgets.h"
#include "shop/AdMediationScript.h"
#include "shop/RewardVideoSystem.h"
#include "shop/Shop.h"
#include "state/Panel.h"
#include "state/SceneController.h"

#include <nlohmann/json.hpp>

namespace mf {
namespace {
const Vec2 kRow{880, 170};
// Where a row's button, or what stands in for it, sits.
const Vec2 kButtonAt{315, 0};
const Vec2 kButton{230, 110};
const Color kCard = Color::Rgb(90, 60, 140);

GameObject* Hidden(GameObject* o) {
    o->SetActive(false);
    return o;
}

// A button with an icon on its left and its price (child 0) beside it.
GameObject* PriceButton(Scene& s, GameObject* row, const char* name, const char* sprite, const char* icon,
                        Color fallback, Color iconFallback) {
    GameObject* b = MakeButton(s, row, name, sprite, "", kButton, kButtonAt, fallback)->gameObject();
    MakeLabel(s, b, "Price", "", {150, 90}, {30, 0}, 46);
    MakeImage(s, b, "Icon", icon, {56, 56}, {-74, 0}, iconFallback);
    return Hidden(b);
}

// A stat bar: child 0 the frame, child 1 the fill, child 2 the lock mark; all hidden until the
// row says what it shows.
void StatBar(Scene& s, GameObject* row, const char* name, const char* fill, Color fillFallback, float y) {
    GameObject* bar = s.CreateObject(name, row);
    bar->AddComponent<RectTransform>(Vec2{260, 36});
    bar->localPosition = {45, y};
    Hidden(MakeImage(s, bar, "Frame", "bar_back", {260, 36}, {0, 0}, Color::Rgb(30, 20, 34)));
    Hidden(MakeImage(s, bar, "Fill", fill, {246, 24}, {0, 0}, fillFallback));
    Hidden(MakeImage(s, bar, "Lock", "lock", {48, 48}, {0, 0}, Color::Rgb(200, 200, 210)));
}

// A unit row: the children the shop addresses come first, by index (see Shop.h), then the
// bars' captions and the level number.
Template UnitRowTemplate() {
    return Template{
        "Field", [](Scene& s, GameObject* parent) {
            GameObject* row = MakeImage(s, parent, "ShopRow", "shop_row", kRow, {0, 0}, kCard);
            auto* picture = MakeImage(s, row, "Picture", "", {140, 140}, {-360, 0}, Color::Clear())
                                ->GetComponent<Image>();
            picture->preserveAspect = true;
            picture->raycastTarget = false;
            StatBar(s, row, "RateOfFireBar", "shop_bar_rate", Color::Rgb(60, 140, 240), -32);
            StatBar(s, row, "DamageBar", "shop_bar_damage", Color::Rgb(240, 96, 58), 32);
            PriceButton(s, row, "CoinButton", "button_green", "coin_small", Color::Rgb(70, 180, 80),
                        Color::Rgb(240, 190, 40));
            Hidden(MakeImage(s, row, "LockOverlay", "shop_lock_plate", kButton, kButtonAt,
                             Color::Rgb(120, 120, 130)));
            GameObject* video = Hidden(MakeButton(s, row, "VideoButton", "button_orange", "", kButton,
                                                  kButtonAt, Color::Rgb(240, 140, 40))
                                           ->gameObject());
            MakeImage(s, video, "Icon", "video", {76, 76}, {-64, 0}, Color::Rgb(250, 250, 250));
            MakeLabel(s, video, "Label", "Free", {130, 90}, {36, 0}, 46);
            PriceButton(s, row, "DiamondButton", "button_blue", "diamond_small", Color::Rgb(60, 120, 220),
                        Color::Rgb(80, 200, 240));
            GameObject* badge = Hidden(MakeImage(s, row, "DiscountBadge", "shop_badge", {96, 96}, {410, 55},
                                                 Color::Rgb(220, 50, 40)));
            MakeLabel(s, badge, "Text", "", {96, 60}, {0, 0}, 30);
            MakeLabel(s, row, "DamageLabel", "Damage", {140, 50}, {-205, 32}, 32, TextAlign::Left);
            MakeLabel(s, row, "RateOfFireLabel", "Fire rate", {140, 50}, {-205, -32}, 32, TextAlign::Left);
            MakeLabel(s, row, "Level", "", {70, 50}, {-405, 52}, 34);
            return row;
        }};
}

// An upgrade row: picture, buy button (its child 0 the price), locked mark, title, description,
// owned mark.
Template UpgradeRowTemplate() {
    return Template{
        "FieldUpgrade", [](Scene& s, GameObject* parent) {
            GameObject* row = MakeImage(s, parent, "ShopUpgradeRow", "shop_row", kRow, {0, 0}, kCard);
            auto* picture = MakeImage(s, row, "Picture", "", {130, 130}, {-360, 0}, Color::Clear())
                                ->GetComponent<Image>();
            picture->preserveAspect = true;
            picture->raycastTarget = false;
            PriceButton(s, row, "BuyButton", "button_green", "coin_small", Color::Rgb(70, 180, 80),
                        Color::Rgb(240, 190, 40));
            Hidden(MakeImage(s, row, "LockedMark", "shop_lock_plate", kButton, kButtonAt,
                             Color::Rgb(120, 120, 130)));
            MakeLabel(s, row, "Title", "", {450, 70}, {-45, 32}, 46, TextAlign::Left);
            MakeLabel(s, row, "Description", "", {450, 60}, {-45, -32}, 36, TextAlign::Left);
            GameObject* owned = Hidden(
                MakeImage(s, row, "OwnedMark", "shop_owned", kButton, kButtonAt, Color::Rgb(70, 180, 80)));
            MakeLabel(s, owned, "Label", "Owned", {140, 90}, {46, 0}, 38);
            return row;
        }};
}

// The shop panel: child 0 holds the dimmed background that closes, child 1 is the frame with the
// scroll view (child 0), the close cross (child 1) and the tab bar (child 2), then its ribbon.
Template ShopTemplate() {
    return Template{
        "Shop", [](Scene& s, GameObject* parent) {
            GameObject* root = s.CreateObject("Shop", parent);
            root->AddComponent<RectTransform>(Vec2{1080, 1920});
            root->AddComponent<Panel>()->panelName = "Shop";
            GameObject* back = s.CreateObject("Background", root);
            back->AddComponent<RectTransform>(Vec2{1080, 1920});
            MakeImage(s, back, "ShopBackground", "", {1080, 1920}, {0, 0}, Color::Rgb(0, 0, 0, 160))
                ->AddComponent<Button>();

            const Vec2 size{1000, 1640};
            GameObject* frame =
                MakeImage(s, root, "Frame", "panel_frame", size, {0, -40}, Color::Rgb(70, 60, 90));
            GameObject* view = MakeImage(s, frame, "ShopScrollView", "", {900, 1270}, {0, -130},
                                         Color::Rgb(74, 42, 128, 40));
            view->AddComponent<RectMask>();
            auto* list = view->AddComponent<ScrollList>();
            GameObject* viewport = s.CreateObject("Viewport", view);
            viewport->AddComponent<RectTransform>(Vec2{900, 1270});
            GameObject* content = s.CreateObject("Content", viewport);
            content->AddComponent<RectTransform>(Vec2{900, 1270});
            list->content = content;
            list->spacing = 14;
            list->paddingTop = 12;
            // The highest coin row opens at the top, the last level's too.
            list->lastItemReachesTop = true;

            MakeButton(s, frame, "ShopCloseButton", "close_button", HasSprite("close_button") ? "" : "X",
                       {110, 110}, {size.x / 2 - 50, size.y / 2 - 60}, Color::Rgb(200, 60, 60));
            GameObject* tabs = s.CreateObject("TabBar", frame);
            tabs->AddComponent<RectTransform>(Vec2{900, 120});
            tabs->localPosition = {0, 585};
            MakeButton(s, tabs, "ShopUnitTab", "shop_tab_yellow", "Weapons", {440, 120}, {-225, 0},
                       Color::Rgb(255, 200, 58), 52);
            MakeButton(s, tabs, "ShopUpgradeTab", "shop_tab_green", "Upgrades", {440, 120}, {225, 0},
                       Color::Rgb(76, 201, 92), 52);
            // A narrower ribbon: the cross is drawn before it and must stand clear of it.
            MakeImage(s, frame, "Header", "panel_header", {640, 150}, {0, size.y / 2 - 75},
                      Color::Rgb(120, 90, 160));
            MakeLabel(s, frame, "Title", "Shop", {480, 120}, {0, size.y / 2 - 75}, 64);

            auto* shop = root->AddComponent<Shop>();
            shop->Field = UnitRowTemplate();
            shop->FieldUpgrade = UpgradeRowTemplate();
            shop->LockButton = "shop_lock_plate";
            shop->LockSlider = "lock";
            shop->zuto = "shop_tab_yellow";
            shop->zeleno = "shop_tab_green";
            return root;
        }};
}

const Shop* OpenShop(const GameObject* o) {
    if (!o->activeSelf() || o->IsDestroyed()) return nullptr;
    if (const auto* shop = o->GetComponent<Shop>()) return shop;
    for (const GameObject* c : o->children())
        if (const Shop* shop = OpenShop(c)) return shop;
    return nullptr;
}

const char* OfferName(ShopOffer offer) {
    switch (offer) {
    case ShopOffer::Coins:
        return "coins";
    case ShopOffer::Video:
        return "video";
    case ShopOffer::Diamonds:
        return "diamonds";
    case ShopOffer::NotForSale:
        return "not_for_sale";
    case ShopOffer::Locked:
        break;
    }
    return "locked";
}

nlohmann::json ShopSnapshot(const Shop& shop) {
    nlohmann::json rows = nlohmann::json::array();
    if (shop.UpgradeTabShown()) {
        for (const Shop::UpgradeRowState& r : shop.UpgradeRows())
            rows.push_back({{"kind", r.discount ? "discount" : "looting"},
                            {"level", r.level},
                            {"state", r.state},
                            {"price", r.price}});
        return {{"tab", "upgrades"}, {"rows", rows}};
    }
    const std::vector<Unit>* units = UnitManager::Instance ? &UnitManager::Instance->Units : nullptr;
    for (const Shop::UnitRowState& r : shop.UnitRows()) {
        nlohmann::json price = nullptr;
        const auto i = size_t(r.level - 1);
        if (r.offer == ShopOffer::Coins && units && i < units->size())
            price = double(UnitPrice::CostOf((*units)[i].Stats->Price));
        else if (r.offer == ShopOffer::Diamonds)
            price = r.diamonds;
        rows.push_back({{"level", r.level}, {"offer", OfferName(r.offer)}, {"price", price}});
    }
    return {{"tab", "units"}, {"rows", rows}};
}
} // namespace

void ShopSceneBuilder::Build(Scene& s, const SceneRoots& roots, const ShopData& shop,
                             const StartValues& start) {
    AdMediationScript::appKey_Android = shop.appKey_Android;
    AdMediationScript::appKey_iOS = shop.appKey_iOS;
    AdMediationScript::appKey.clear();
    s.CreateObject("AdMediationScript", roots.managers)->AddComponent<AdMediationScript>();
    auto* video = s.CreateObject("RewardVideoSystem", roots.managers)->AddComponent<RewardVideoSystem>();
    video->WaitTime = shop.WaitTime;
    video->ADS_AreAvailable = start.adsAreAvailable;

    // The scene controller opens the shop; it is made before this builder runs.
    for (GameObject* m : roots.managers->children())
        if (auto* controller = m->GetComponent<SceneController>()) controller->Shop = ShopTemplate();
}

void ShopSceneBuilder::Snapshot(const Scene& s, nlohmann::json& j) {
    const Shop* shop = nullptr;
    for (const GameObject* root : s.roots())
        if ((shop = OpenShop(root)) != nullptr) break;
    j["shop"] = shop ? ShopSnapshot(*shop) : nlohmann::json(nullptr);
    const RewardVideoSystem* video = RewardVideoSystem::Instance.get();
    nlohmann::json ads = {{"available", video && video->ADS_AreAvailable},
                          {"ad_removal_until", nullptr},
                          {"seconds_to_ad_break", video ? video->SecondsToAdBreak() : 0.0f}};
    if (video && video->ExperiedTimeForADS != DateTime::MinValue())
        ads["ad_removal_until"] = video->ExperiedTimeForADS.ToIso8601();
    j["ads"] = ads;
    // Its lasting effects (no ad breaks, the offline bonus) end together, at the expiry check.
    j["membership"] = BufferPrice::CoeficientForEarningPerSecondMembership > 1.0f;
}
} // namespace mf
