/*
 * Builds the shop's part of the scene and reports its state as JSON. Build creates the ad,
 * purchase and badge components under existing objects, then hands the scene controller three
 * templates; these hold functions that create a panel's object tree when run, so no panel exists
 * after Build alone. The shop panel in turn carries two row templates for its list. Snapshot goes
 * the other way: it searches the live tree for an active Shop and reads that together with the
 * published instances, treating a closed shop as null.
 */
#include "shop/ShopSceneBuilder.h"

#include "ads/AdMediation.h"
#include "ads/RewardVideoSystem.h"
#include "board/UnitCatalog.h"
#include "board/UnitPrice.h"
#include "economy/NetworkTime.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/Widgets.h"
#include "shop/Purchaser.h"
#include "shop/Shop.h"
#include "shop/ShopBadge.h"
#include "state/GameKernel.h"
#include "state/Panel.h"
#include "state/SceneController.h"

#include <nlohmann/json.hpp>

#include <array>

namespace mf {
namespace {
const Vec2 Row{880, 170};
// Where a row's button, or what stands in for it, sits.
const Vec2 ButtonAt{315, 0};
const Vec2 ButtonSize{230, 110};
const Color Card = Color::Rgb(90, 60, 140);

// Returns the object it was given, so a creation call can be wrapped in place and its result still
// stored or chained.
GameObject* Hidden(GameObject* o) {
    o->SetActive(false);
    return o;
}

// A button with an icon on its left and its price beside it.
struct PricedButton {
    GameObject* button;
    Text* price;
};
PricedButton PriceButton(Scene& s, GameObject* row, const char* name, const char* sprite, const char* icon,
                         Color fallback, Color iconFallback) {
    GameObject* b = MakeButton(s, row, name, sprite, "", ButtonSize, ButtonAt, fallback)->gameObject();
    // The price is a label of its own because the button's caption is empty. In the 230-wide
    // button the icon covers x -102 to -46 and this label -45 to 105, so a wider label would run
    // under the icon or past the edge.
    Text* price = MakeLabel(s, b, "Price", "", {150, 90}, {30, 0}, 46);
    MakeImage(s, b, "Icon", icon, {56, 56}, {-74, 0}, iconFallback);
    // Just the button is switched off. Its icon and label stay active as children, so one
    // SetActive(true) on the button brings back all three.
    return {Hidden(b), price};
}

// A stat bar: its frame, fill and lock mark all hidden until the row says what it shows.
ShopStatBar StatBar(Scene& s, GameObject* row, const char* name, const char* fill, Color fillFallback,
                    float y) {
    // The holder itself stays active and draws nothing; frame, fill and lock are switched one by
    // one, so a row can show a lock without a fill.
    GameObject* bar = s.CreateObject(name, row);
    bar->AddComponent<RectTransform>(Vec2{260, 36});
    bar->localPosition = {45, y};
    ShopStatBar parts;
    parts.frame = Hidden(MakeImage(s, bar, "Frame", "bar_back", {260, 36}, {0, 0}, Color::Rgb(30, 20, 34)));
    // The fill is kept as an Image while frame and lock are kept as objects. At 246 by 24 inside a
    // 260 by 36 frame it leaves a border of 7 at the sides and 6 above and below.
    parts.fill =
        Hidden(MakeImage(s, bar, "Fill", fill, {246, 24}, {0, 0}, fillFallback))->GetComponent<Image>();
    parts.lock = Hidden(MakeImage(s, bar, "Lock", "lock", {48, 48}, {0, 0}, Color::Rgb(200, 200, 210)));
    return parts;
}

// A unit row: its picture, the two stat bars, the coin, video and diamond buttons with the lock
// plate in their place, the discount badge, the bars' captions and the level number.
Template UnitRowTemplate() {
    // The function captures nothing, so the template can build any number of rows and each gets
    // its own objects. It fills the ShopUnitRow with pointers to the parts that change per row;
    // fixed captions are made without being kept.
    return Template{
        "Field", [](Scene& s, GameObject* parent) {
            GameObject* row = MakeImage(s, parent, "ShopRow", "shop_row", Row, {0, 0}, Card);
            auto* parts = row->AddComponent<ShopUnitRow>();
            // No sprite and a clear colour keep the picture from drawing as a plain block before
            // the row is given its unit. Taps pass through it because it is not a raycast target.
            auto* picture = MakeImage(s, row, "Picture", "", {140, 140}, {-360, 0}, Color::Clear())
                                ->GetComponent<Image>();
            picture->preserveAspect = true;
            picture->raycastTarget = false;
            parts->picture = picture;
            // The y of each bar repeats the y of its caption below: -32 for the fire rate, 32 for
            // the damage. Move one and the other has to follow.
            parts->rateOfFire =
                StatBar(s, row, "RateOfFireBar", "shop_bar_rate", Color::Rgb(60, 140, 240), -32);
            parts->damage = StatBar(s, row, "DamageBar", "shop_bar_damage", Color::Rgb(240, 96, 58), 32);
            const PricedButton coin = PriceButton(s, row, "CoinButton", "button_green", "coin_small",
                                                  Color::Rgb(70, 180, 80), Color::Rgb(240, 190, 40));
            parts->coinButton = coin.button;
            parts->coinPrice = coin.price;
            // The lock plate has the same place and size as the coin, video and diamond buttons.
            // All four start hidden, and the row must show at most one of them, or they would lie
            // on top of each other.
            parts->lockOverlay = Hidden(MakeImage(s, row, "LockOverlay", "shop_lock_plate", ButtonSize,
                                                  ButtonAt, Color::Rgb(120, 120, 130)));
            GameObject* video = Hidden(MakeButton(s, row, "VideoButton", "button_orange", "", ButtonSize,
                                                  ButtonAt, Color::Rgb(240, 140, 40))
                                           ->gameObject());
            // This button needs no price field: its caption is fixed, so only the button object is
            // kept in parts.
            MakeImage(s, video, "Icon", "video", {76, 76}, {-64, 0}, Color::Rgb(250, 250, 250));
            MakeLabel(s, video, "Label", "Free", {130, 90}, {36, 0}, 46);
            parts->videoButton = video;
            const PricedButton diamond = PriceButton(s, row, "DiamondButton", "button_blue", "diamond_small",
                                                     Color::Rgb(60, 120, 220), Color::Rgb(80, 200, 240));
            parts->diamondButton = diamond.button;
            parts->diamondPrice = diamond.price;
            GameObject* badge = Hidden(MakeImage(s, row, "DiscountBadge", "shop_badge", {96, 96}, {410, 55},
                                                 Color::Rgb(220, 50, 40)));
            parts->discountBadge = badge;
            parts->discountText = MakeLabel(s, badge, "Text", "", {96, 60}, {0, 0}, 30);
            MakeLabel(s, row, "DamageLabel", "Damage", {140, 50}, {-205, 32}, 32, TextAlign::Left);
            MakeLabel(s, row, "RateOfFireLabel", "Fire rate", {140, 50}, {-205, -32}, 32, TextAlign::Left);
            parts->level = MakeLabel(s, row, "Level", "", {70, 50}, {-405, 52}, 34);
            return row;
        }};
}

// An upgrade row: picture, buy button with its price, locked mark, title, description, owned mark.
Template UpgradeRowTemplate() {
    // Works as the unit row does, with ShopUpgradeRow holding the changing parts. The title and
    // description start empty at y 32 and -32, to the right of the picture, and are left-aligned
    // so that texts of different lengths begin at the same x.
    return Template{
        "FieldUpgrade", [](Scene& s, GameObject* parent) {
            GameObject* row = MakeImage(s, parent, "ShopUpgradeRow", "shop_row", Row, {0, 0}, Card);
            auto* parts = row->AddComponent<ShopUpgradeRow>();
            auto* picture = MakeImage(s, row, "Picture", "", {130, 130}, {-360, 0}, Color::Clear())
                                ->GetComponent<Image>();
            picture->preserveAspect = true;
            picture->raycastTarget = false;
            parts->picture = picture;
            const PricedButton buy = PriceButton(s, row, "BuyButton", "button_green", "coin_small",
                                                 Color::Rgb(70, 180, 80), Color::Rgb(240, 190, 40));
            parts->buyButton = buy.button;
            parts->buyPrice = buy.price;
            // Buy button, locked mark and owned mark share one slot, so they stand for three
            // exclusive states of the upgrade: for sale, not yet available, and bought.
            parts->lockedMark = Hidden(MakeImage(s, row, "LockedMark", "shop_lock_plate", ButtonSize,
                                                 ButtonAt, Color::Rgb(120, 120, 130)));
            parts->title = MakeLabel(s, row, "Title", "", {450, 70}, {-45, 32}, 46, TextAlign::Left);
            parts->description =
                MakeLabel(s, row, "Description", "", {450, 60}, {-45, -32}, 36, TextAlign::Left);
            GameObject* owned = Hidden(
                MakeImage(s, row, "OwnedMark", "shop_owned", ButtonSize, ButtonAt, Color::Rgb(70, 180, 80)));
            MakeLabel(s, owned, "Label", "Owned", {140, 90}, {46, 0}, 38);
            parts->ownedMark = owned;
            return row;
        }};
}

// The shop panel: the dimmed background that closes, then the frame with the scroll view, the
// close cross, the tab bar and its ribbon.
Template ShopTemplate() {
    return Template{
        "Shop", [](Scene& s, GameObject* parent) {
            GameObject* root = s.CreateObject("Shop", parent);
            root->AddComponent<RectTransform>(Vec2{1080, 1920});
            auto* panel = root->AddComponent<Panel>();
            panel->panelName = "Shop";
            GameObject* back = s.CreateObject("Background", root);
            back->AddComponent<RectTransform>(Vec2{1080, 1920});
            // Covers the whole panel and is created before the frame, so it lies behind it. No
            // listener is added here; the button is passed to Shop through parts, unlike the
            // diamond shop's background, which is wired on the spot.
            Button* closingBackground =
                MakeImage(s, back, "ShopBackground", "", {1080, 1920}, {0, 0}, Color::Rgb(0, 0, 0, 160))
                    ->AddComponent<Button>();

            // The cross, ribbon and title are placed from this size: the cross at 450, 760 and the
            // ribbon at y 745. The scroll view and the tab bar use plain numbers, so a new frame
            // size means moving those by hand.
            const Vec2 size{1000, 1640};
            GameObject* frame =
                MakeImage(s, root, "Frame", "panel_frame", size, {0, -40}, Color::Rgb(70, 60, 90));
            // Centred at -130 and 1270 high, the view reaches from -765 to 505 in a frame that
            // ends at -820. The tab bar starts at 525, which leaves 20 between them.
            GameObject* view = MakeImage(s, frame, "ShopScrollView", "", {900, 1270}, {0, -130},
                                         Color::Rgb(74, 42, 128, 40));
            // The mask clips rows at the view's edges; without it a long list would draw over the
            // tabs and below the frame. The list moves content, which hangs under the viewport
            // inside the masked object.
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

            // Back closes the shop as its cross does, on either tab; in the shop lesson the cross
            // is not wired, and back does nothing either.
            panel->backButton =
                MakeButton(s, frame, "ShopCloseButton", "close_button", HasSprite("close_button") ? "" : "X",
                           {110, 110}, {size.x / 2 - 50, size.y / 2 - 60}, Color::Rgb(200, 60, 60));
            // Two tabs 440 wide at x -225 and 225 leave 10 between them and 5 at each end of the
            // 900-wide bar.
            GameObject* tabs = s.CreateObject("TabBar", frame);
            tabs->AddComponent<RectTransform>(Vec2{900, 120});
            tabs->localPosition = {0, 585};
            Button* unitTab = MakeButton(s, tabs, "ShopUnitTab", "shop_tab_yellow", "Weapons", {440, 120},
                                         {-225, 0}, Color::Rgb(255, 200, 58), 52);
            Button* upgradeTab = MakeButton(s, tabs, "ShopUpgradeTab", "shop_tab_green", "Upgrades",
                                            {440, 120}, {225, 0}, Color::Rgb(76, 201, 92), 52);
            // A narrower ribbon: the cross is drawn before it and must stand clear of it.
            MakeImage(s, frame, "Header", "panel_header", {640, 150}, {0, size.y / 2 - 75},
                      Color::Rgb(120, 90, 160));
            MakeLabel(s, frame, "Title", "Shop", {480, 120}, {0, size.y / 2 - 75}, 64);

            // Added last because parts needs pointers to objects made above. The row templates are
            // only stored here, ready for when the list is filled.
            auto* shop = root->AddComponent<Shop>();
            shop->field = UnitRowTemplate();
            shop->fieldUpgrade = UpgradeRowTemplate();
            // The values are matched by position. The background and the cross are both buttons,
            // as are the two tabs, so swapping a pair still compiles but wires the wrong one.
            shop->parts = {closingBackground, panel->backButton, list, content, unitTab, upgradeTab};
            // These four names repeat the sprites used for the lock plate, the bar lock and the
            // tabs above, so a renamed sprite has to be changed in both places.
            shop->lockButton = "shop_lock_plate";
            shop->lockSlider = "lock";
            shop->yellowTab = "shop_tab_yellow";
            shop->greenTab = "shop_tab_green";
            return root;
        }};
}

// A store button: a BuyButton naming its item, its click buying it, the store's price on a label.
BuyButton* StoreButton(Scene& s, GameObject* parent, const std::string& name, const char* sprite, Vec2 size,
                       Vec2 pos, Color fallback, StoreProduct item, Vec2 priceAt, Vec2 priceSize,
                       int priceFont) {
    Button* button = MakeButton(s, parent, name, sprite, "", size, pos, fallback);
    auto* buy = button->gameObject()->AddComponent<BuyButton>();
    buy->itemType = item;
    // The label starts empty and is handed to the BuyButton, so the price is not written in this
    // builder.
    buy->priceLabel = MakeLabel(s, button->gameObject(), "Price", "", priceSize, priceAt, priceFont);
    // The listener holds a Ref and tests it, rather than a bare pointer, so a click that comes
    // after the component is gone does nothing.
    Ref<BuyButton> self = buy;
    button->onClick.AddListener([self] {
        if (self) self->ClickBuy();
    });
    return buy;
}

// The parent decides where the cross is drawn and the panel is what gets destroyed; they are
// separate arguments, though both callers here pass the root for each. The panel is destroyed, not
// hidden, so opening it again means building it from its template.
Button* Closer(Scene& s, GameObject* parent, GameObject* panel, Vec2 at) {
    Button* close = MakeButton(s, parent, "CloseButton", "close_button", HasSprite("close_button") ? "" : "X",
                               {110, 110}, at, Color::Rgb(200, 60, 60));
    Ref<GameObject> self = panel;
    // The scene is captured by reference, so it must outlive the button; the panel is captured as
    // a Ref and may go first.
    close->onClick.AddListener([self, &s] {
        if (self) s.Destroy(self.get());
    });
    return close;
}

// The diamond shop: the dimmed background that closes, the frame with the pack list (six packs)
// and the special offer's card with its button, and the close cross. Closing it shows no ad
// break.
Template DiamondShopTemplate() {
    return Template{
        "DiamondShop", [](Scene& s, GameObject* parent) {
            GameObject* root = s.CreateObject("DiamondShop", parent);
            root->AddComponent<RectTransform>(Vec2{1080, 1920});
            auto* panel = root->AddComponent<Panel>();
            panel->panelName = "DiamondShop";
            // Used by the background's listener below. A tap there destroys the root just as the
            // cross does, taking the frame, the packs and the listener's own button with it.
            Ref<GameObject> self = root;
            GameObject* back = s.CreateObject("Background", root);
            back->AddComponent<RectTransform>(Vec2{1080, 1920});
            MakeImage(s, back, "DiamondShopBackground", "", {1080, 1920}, {0, 0}, Color::Rgb(0, 0, 0, 160))
                ->AddComponent<Button>()
                ->onClick.AddListener([self, &s] {
                    if (self) s.Destroy(self.get());
                });

            const Vec2 size{1000, 1480};
            GameObject* frame =
                MakeImage(s, root, "Frame", "panel_frame", size, {0, -20}, Color::Rgb(70, 60, 90));
            GameObject* packs = s.CreateObject("PackList", frame);
            packs->AddComponent<RectTransform>(Vec2{900, 820});
            packs->localPosition = {0, 150};
            struct Pack {
                const char* name;
                const char* amount;
                const char* icon;
                StoreProduct item;
            };
            // The amounts are captions only. What a button buys is decided by its StoreProduct, so
            // changing a number here alters the card and nothing else.
            const std::array<Pack, 6> list{
                {{"Diamonds30Button", "30", "store_diamonds_1", StoreProduct::Diamonds30},
                 {"Diamonds180Button", "180", "store_diamonds_2", StoreProduct::Diamonds180},
                 {"Diamonds420Button", "420", "store_diamonds_3", StoreProduct::Diamonds420},
                 {"Diamonds960Button", "960", "store_diamonds_4", StoreProduct::Diamonds960},
                 {"Diamonds2550Button", "2550", "store_diamonds_5", StoreProduct::Diamonds2550},
                 {"Diamonds5700Button", "5700", "store_diamonds_6", StoreProduct::Diamonds5700}}};
            const Vec2 card{280, 390};
            for (size_t i = 0; i < list.size(); ++i) {
                // The remainder picks the column and the first three packs take the upper row:
                // index 4 gives x 0 and y -205. Steps of 300 and 410 around 280 by 390 cards leave
                // gaps of 20 both ways. A seventh pack would land on the fourth, since there are
                // just two row heights.
                const float x = (float(i % 3) - 1.0f) * 300.0f;
                const float y = i < 3 ? 205.0f : -205.0f;
                BuyButton* buy = StoreButton(s, packs, list[i].name, "store_pack", card, {x, y}, Card,
                                             list[i].item, {0, -139}, {230, 64}, 44);
                GameObject* b = buy->gameObject();
                // The icon, amount and price stack from top to bottom inside the card. The whole
                // card is the button, so the icon must let taps through.
                auto* icon =
                    MakeImage(s, b, "Icon", list[i].icon, {200, 170}, {0, 55}, Color::Rgb(80, 200, 240))
                        ->GetComponent<Image>();
                icon->preserveAspect = true;
                icon->raycastTarget = false;
                MakeLabel(s, b, "Amount", list[i].amount, {240, 70}, {0, -62}, 54);
            }

            // The special offer: a wide card with its button.
            GameObject* holder = s.CreateObject("SpecialOfferHolder", frame);
            holder->AddComponent<RectTransform>(Vec2{900, 330});
            holder->localPosition = {0, -470};
            // Unlike a pack, this card is a plain image, and only the green button on it starts a
            // purchase. The holder's top edge at -305 stays 45 below the pack list, which ends at
            // -260.
            GameObject* offerCard = MakeImage(s, holder, "SpecialOfferCard", "store_offer", {900, 330},
                                              {0, 0}, Color::Rgb(200, 80, 60));
            BuyButton* offer =
                StoreButton(s, offerCard, "SpecialOfferButton", "button_green", {260, 120}, {290, -85},
                            Color::Rgb(70, 180, 80), StoreProduct::SpecialOffer, {0, 0}, {240, 100}, 50);
            (void)offer;
            MakeLabel(s, offerCard, "Title", "Special offer", {560, 80}, {-120, 105}, 56, TextAlign::Left);
            auto* offerIcon = MakeImage(s, offerCard, "Icon", "store_diamonds_3", {170, 150}, {-320, -40},
                                        Color::Rgb(80, 200, 240))
                                  ->GetComponent<Image>();
            offerIcon->preserveAspect = true;
            offerIcon->raycastTarget = false;
            MakeLabel(s, offerCard, "Diamonds", "400 diamonds", {380, 60}, {-20, 5}, 44, TextAlign::Left);
            MakeLabel(s, offerCard, "Boost", "24 h double speed", {380, 60}, {-20, -60}, 40, TextAlign::Left);

            MakeImage(s, frame, "Header", "panel_header", {640, 150}, {0, size.y / 2 - 75},
                      Color::Rgb(120, 90, 160));
            MakeLabel(s, frame, "Title", "Diamonds", {480, 120}, {0, size.y / 2 - 75}, 64);
            // Made after the ribbon, so it is drawn over it, and placed on the root, so the
            // frame's shift of -20 does not apply: y is 740 - 80 = 660, while the frame's top edge
            // is at 720.
            panel->backButton = Closer(s, root, root, {size.x / 2 - 50, size.y / 2 - 80});
            return root;
        }};
}

// The membership offer: the close cross, and the frame with the buy button. Closing it lets a due
// ad break show.
Template MembershipTemplate() {
    return Template{
        "Membership", [](Scene& s, GameObject* parent) {
            // The root is the dimmed image itself and gets no button, so a tap beside the frame
            // does not close this panel as it does in the diamond shop.
            GameObject* root =
                MakeImage(s, parent, "Membership", "", {1080, 1920}, {0, 0}, Color::Rgb(0, 0, 0, 170));
            auto* panel = root->AddComponent<Panel>();
            panel->panelName = "Membership";
            panel->onClosed = [&s] {
                // Not at the scene's end, when the ads go too.
                if (!s.quit() && RewardVideoSystem::Instance) RewardVideoSystem::Instance->StartVideo();
            };
            // The cross sits at y 620 + 40 = 660 on the root, so its lower edge is at 605. The
            // frame, shifted down by 40, ends at 580, which leaves 25 between them.
            const Vec2 size{900, 1240};
            // Above the frame's corner, clear of it: the cross is drawn before the frame.
            panel->backButton = Closer(s, root, root, {size.x / 2 - 30, size.y / 2 + 40});
            GameObject* frame =
                MakeImage(s, root, "Frame", "panel_frame", size, {0, -40}, Color::Rgb(70, 60, 90));
            StoreButton(s, frame, "MembershipBuyButton", "button_green", {440, 150}, {0, -490},
                        Color::Rgb(70, 180, 80), StoreProduct::Membership, {0, 0}, {400, 120}, 60);
            MakeImage(s, frame, "Header", "panel_header", {700, 150}, {0, size.y / 2 - 75},
                      Color::Rgb(120, 90, 160));
            MakeLabel(s, frame, "Title", "Membership", {600, 120}, {0, size.y / 2 - 75}, 64);
            auto* crown =
                MakeImage(s, frame, "Crown", "store_crown", {260, 200}, {0, 340}, Color::Rgb(250, 200, 60))
                    ->GetComponent<Image>();
            crown->preserveAspect = true;
            crown->raycastTarget = false;
            // Texts to read only; no value here is taken from the code that applies the perks, so
            // a changed perk needs its line changed too.
            const std::array<const char*, 5> perks{"No ads for 7 days", "+100 diamonds",
                                                   "7 days of double speed", "2 board tiles unlocked",
                                                   "Offline earnings x1.2"};
            for (size_t i = 0; i < perks.size(); ++i) {
                // Five perks land at 170, 60, -50, -160 and -270. A sixth would fall at -380, on
                // top of the note at -370.
                const float y = 170.0f - float(i) * 110.0f;
                MakeImage(s, frame, "PerkMark", "store_check", {60, 60}, {-330, y}, Color::Rgb(76, 201, 92));
                MakeLabel(s, frame, "Perk", perks[i], {640, 80}, {40, y}, 46, TextAlign::Left);
            }
            MakeLabel(s, frame, "Note", "Lasts 7 days", {600, 60}, {0, -370}, 36);
            return root;
        }};
}

// Searches depth first and returns the first Shop found. An inactive or destroyed object ends its
// whole branch, so a shop under a hidden parent counts as closed even when its own object is
// active.
const Shop* OpenShop(const GameObject* o) {
    if (!o->activeSelf() || o->IsDestroyed()) return nullptr;
    if (const auto* shop = o->GetComponent<Shop>()) return shop;
    for (const GameObject* c : o->children())
        if (const Shop* shop = OpenShop(c)) return shop;
    return nullptr;
}

// The names go into the snapshot, so whatever reads it depends on their spelling. Without a
// default case the compiler can warn about a new ShopOffer value; until it is handled, such a
// value would come out as "locked".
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

// Reports only the tab in view. The two tabs give rows of different shape: upgrades carry kind and
// state, units carry an offer, so a reader has to look at "tab" first.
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
    // Without a catalog the unit rows are still listed, but their coin prices stay null.
    const std::vector<Unit>* units = UnitCatalog::Instance ? &UnitCatalog::Instance->units : nullptr;
    for (const Shop::UnitRowState& r : shop.UnitRows()) {
        // Null remains for video, locked and unsold rows, so a missing price cannot be taken for a
        // price of 0.
        nlohmann::json price = nullptr;
        // Levels count from 1 and the catalog from 0, so level 1 reads index 0. A level of 0 would
        // wrap to a huge index, which the size check below rejects.
        const auto i = size_t(r.level - 1);
        if (r.offer == ShopOffer::Coins && units && i < units->size())
            price = double(UnitPrice::CostOf((*units)[i].stats->price));
        else if (r.offer == ShopOffer::Diamonds)
            price = r.diamonds;
        rows.push_back({{"level", r.level}, {"offer", OfferName(r.offer)}, {"price", price}});
    }
    return {{"tab", "units"}, {"rows", rows}};
}
} // namespace

void ShopSceneBuilder::Build(Scene& s, const SceneRoots& roots, const ShopData& shop,
                             const StartValues& start) {
    auto* mediation = s.CreateObject("AdMediationScript", roots.managers)->AddComponent<AdMediation>();
    mediation->appKeyAndroid = shop.appKeyAndroid;
    mediation->appKeyIos = shop.appKeyIos;
    // Over the panels, where the video was asked for, above their frames; it never takes a tap.
    GameObject* notice = MakeImage(s, roots.notices, "VideoNoRewardNotice", "", {1000, 120},
                                   CanvasPoint(540, 330), Color::Rgb(20, 12, 32, 225));
    // Image and text are separate raycast targets, so both have to be switched off for taps to
    // reach the panel beneath.
    notice->GetComponent<Image>()->raycastTarget = false;
    Text* words = MakeLabel(s, notice, "Text", "Closed before its end: no reward", {960, 110}, {0, 0}, 54);
    words->raycastTarget = false;
    words->outline = true;
    words->color = Color::Rgb(255, 214, 90);
    notice->SetActive(false);
    mediation->noRewardNotice = notice;
    auto* video = s.CreateObject("RewardVideoSystem", roots.managers)->AddComponent<RewardVideoSystem>();
    video->waitTime = shop.waitTime;
    video->adsAreAvailable = start.adsAreAvailable;
    // The function is handed over, not its result, so the time is read when the video system asks
    // and not once while the scene is built.
    video->networkNow = NetworkTime::NowIfConnected;
    // After the wallets, the board, the boost and the ads, which its grants touch.
    s.CreateObject("Purchaser", roots.managers)->AddComponent<Purchaser>();

    // The marker on the board's shop button (made by the board, under this folder) that points
    // at a shop row worth more than the buy button's unit for its price.
    if (GameObject* shopButton = s.FindIncludingInactive("ShopButton")) {
        // The search includes inactive objects, so a button hidden at this point still gets its
        // badge. If there is none, the badge is left out and the rest of the build goes on.
        auto* marker = shopButton->AddComponent<ShopBadge>();
        GameObject* mark =
            MakeImage(s, shopButton, "Badge", "shop_badge", {64, 64}, {92, 56}, Color::Rgb(220, 50, 40));
        mark->GetComponent<Image>()->raycastTarget = false;
        Text* bang = MakeLabel(s, mark, "Text", "!", {64, 56}, {0, 0}, 44);
        bang->raycastTarget = false;
        // Matches the badge's initial shown_ of false. The component exists before its marker
        // does, which works because Refresh and Update both test the reference before using it.
        mark->SetActive(false);
        marker->badge = mark;
    }

    // The scene controller opens the shops; it is made before this builder runs.
    for (GameObject* m : roots.managers->children())
        if (auto* controller = m->GetComponent<SceneController>()) {
            // Only stores the templates. The loop looks at the direct children of the managers
            // object, so a controller nested deeper would be left without its shops.
            controller->shop = ShopTemplate();
            controller->diamondShop = DiamondShopTemplate();
            controller->membership = MembershipTemplate();
        }
}

// Writes its own keys into the object it is given and leaves other keys alone, so several builders
// can add to one snapshot.
void ShopSceneBuilder::Snapshot(const Scene& s, nlohmann::json& j) {
    const Shop* shop = nullptr;
    for (const GameObject* root : s.roots())
        if ((shop = OpenShop(root)) != nullptr) break;
    j["shop"] = shop ? ShopSnapshot(*shop) : nlohmann::json(nullptr);
    j["shop_badge"] = ShopBadge::Instance && ShopBadge::Instance->Shown();
    const RewardVideoSystem* video = RewardVideoSystem::Instance.get();
    // With no video system the ads read as unavailable and the seconds as 0, so a 0 means a due
    // break only when that system exists.
    nlohmann::json ads = {{"available", video && video->adsAreAvailable},
                          {"ad_removal_until", nullptr},
                          {"seconds_to_ad_break", video ? video->SecondsToAdBreak() : 0.0f}};
    // MinValue marks that no removal was set; the key then stays null instead of showing a
    // meaningless early date.
    if (video && video->adRemovalExpiry != DateTime::MinValue())
        ads["ad_removal_until"] = video->adRemovalExpiry.ToIso8601();
    j["ads"] = ads;
    // Its lasting effects (no ad breaks, the offline bonus) end together, at the expiry check.
    j["membership"] = GameKernel::Instance->session.membershipEarningFactor > 1.0f;
    // Begins as an empty array, so "granted" is a list even when there is no purchaser. A product
    // granted twice is listed twice.
    nlohmann::json granted = nlohmann::json::array();
    if (const Purchaser* purchaser = Purchaser::Instance.get())
        for (const Purchaser::Grant& g : purchaser->Granted())
            granted.push_back(g.productId);
    j["store"] = {{"granted", granted}};
}
} // namespace mf
