#pragma once
// The unit shop panel: a unit tab with one row per catalog level (a picture, a damage bar, a
// rate-of-fire bar and what the row sells for) and an upgrade tab with the discount and looting
// ladders. What a row sells for follows from the reached level alone: the old levels for coins,
// the few just below the top for a rewarded video or diamonds, the top level shown but not sold,
// and everything above it locked.
//
// The scene controller makes a fresh copy of the panel at every opening and closing destroys it,
// so what the panel holds lives for one opening. In the shop lesson of the tutorial only the
// video button of the second row works.
//
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/services/Ads.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace mf {
class Button;
class Image;
class ScrollList;
class Text;
struct Discount;
struct Looting;
struct Unit;
class Upgrades;

// A stat bar of a unit row: its frame, its fill and the lock mark of a locked row.
struct ShopStatBar {
    Ref<GameObject> frame;
    Ref<Image> fill;
    Ref<GameObject> lock;
};

// What a unit row is made of, handed on the row by the template that makes it.
struct ShopUnitRow : Component {
    Ref<Image> picture;
    ShopStatBar rateOfFire;
    ShopStatBar damage;
    Ref<GameObject> coinButton;
    Ref<Text> coinPrice;
    Ref<GameObject> lockOverlay;
    Ref<GameObject> videoButton;
    Ref<GameObject> diamondButton;
    Ref<Text> diamondPrice;
    Ref<GameObject> discountBadge;
    Ref<Text> discountText;
    Ref<Text> level;
};

// What an upgrade row is made of, handed on the row by its template.
struct ShopUpgradeRow : Component {
    Ref<Image> picture;
    Ref<GameObject> buyButton;
    Ref<Text> buyPrice;
    Ref<GameObject> lockedMark;
    Ref<Text> title;
    Ref<Text> description;
    Ref<GameObject> ownedMark;
};

// The panel's own pieces, handed by the template that makes the panel.
struct ShopParts {
    Ref<Button> background; // the dimmed background, which closes
    Ref<Button> close;
    Ref<ScrollList> list;
    Ref<GameObject> content; // where the rows go
    Ref<Button> unitTab;
    Ref<Button> upgradeTab;
};

// What a unit row sells for.
enum class ShopOffer { Coins, Video, Diamonds, NotForSale, Locked };

class Shop : public Component {
  public:
    // One row as the last build of the tab left it, for the state snapshot.
    struct UnitRowState {
        int32_t level = 0;
        ShopOffer offer = ShopOffer::Locked;
        int32_t diamonds = 0; // the diamond price, on a diamond row
    };
    struct UpgradeRowState {
        bool discount = true; // else looting
        int32_t level = 0;
        std::string state; // "for_sale", "owned" or "locked"
        uint64_t price = 0;
    };

    // Each makes a row that carries its ShopUnitRow (ShopUpgradeRow).
    Template field;
    Template fieldUpgrade;
    ShopParts parts;
    // Handed in with the panel; the rows draw their own locks.
    std::string lockButton;
    std::string lockSlider;
    // The selected tab's picture (yellow) and the other tab's (green).
    std::string yellowTab;
    std::string greenTab;
    float highestDamage = 0.0f;
    float highestRateOfFire = 0.0f;
    // Catalog index of the unit of the video place in the last build (-1: none), also when the
    // offer fell back to coins.
    int32_t unitRewardedVideo = -1;
    Ref<GameObject> rewardedVideoButton;
    Ref<GameObject> tutorialBackground;
    Ref<GameObject> videoButton;
    // The rows that got a coin button in the last build, in build order: the list opens with
    // the highest of them at the top.
    std::vector<Ref<GameObject>> lastUnlockedButton;
    int32_t diamondsPrice = 20;

    // The offer of the row of level L when the reached level is R.
    static ShopOffer OfferFor(int32_t reachLevel, int32_t level);

    void CreateElementsInShop();
    void FindUpgradeRows();
    void DeleteContent();
    static void SetSliderDamage(const ShopStatBar& bar, float value);
    static void SetSliderRateOfFire(const ShopStatBar& bar, float value);
    void SetButton(ShopUnitRow& row, int32_t entry);
    void SetButtonVideo(ShopUnitRow& row, int32_t entry);
    void SetButtonDiamonds(ShopUnitRow& row, int32_t entry);
    static void SetButtonUnlockedButNotAvailable(ShopUnitRow& row);
    void GetItemAfterWatchingVideo();
    void SetDiscountButton(ShopUpgradeRow& row, mf::Discount& discount, Upgrades& upgrades);
    void SetLootingButton(ShopUpgradeRow& row, mf::Looting& looting, Upgrades& upgrades);
    void DisableAllButtonsExceptVideo();

    bool UpgradeTabShown() const { return upgradeTab_; }
    bool InTutorial() const { return tutorial_; }
    const std::vector<UnitRowState>& UnitRows() const { return unitRows_; }
    const std::vector<UpgradeRowState>& UpgradeRows() const { return upgradeRows_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void ShowUnitTab();
    void ShowUpgradeTab();
    void SetTabPictures(bool upgrades);
    void ScrollTo(float y);
    template <typename Row> Row* NewRow(const Template& t);
    // What both ladders' rows share: the buy button's name, the owned or locked mark, or the
    // price and a button that buys the level and rebuilds the tab.
    void FillUpgradeRow(ShopUpgradeRow& row, UpgradeRowState state, bool owned, bool locked,
                        std::function<void()> buyLevel);
    void Unbind();

    bool tutorial_ = false;
    bool upgradeTab_ = false;
    // The shop's own video button asked for the video now showing: only its closing pays.
    bool videoAsked_ = false;
    Ads::HandlerId videoHandler_ = 0;
    std::vector<UnitRowState> unitRows_;
    // The unit tab's rows in level order, as its last build made them.
    std::vector<Ref<ShopUnitRow>> unitRowParts_;
    std::vector<UpgradeRowState> upgradeRows_;
};
} // namespace mf
