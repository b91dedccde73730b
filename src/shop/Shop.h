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
// The panel's tree (addressed by child index): child 0's child 0 the dimmed background that
// closes; child 1 the frame, holding the scroll view (child 0; its child 0's child 0 the rows'
// container), the close cross (child 1) and the tab bar (child 2: the unit tab, the upgrade tab).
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
struct Discount;
struct Looting;
struct Unit;
class Upgrades;

// What a unit row sells for.
enum class ShopOffer { Coins, Video, Diamonds, NotForSale, Locked };

class Shop : public Component {
  public:
    // Children of a unit row, by index.
    enum UnitRowChild : size_t {
        RowPicture = 0,
        RowRateOfFireBar = 1, // bars: child 0 the frame, child 1 the fill, child 2 the lock mark
        RowDamageBar = 2,
        RowCoinButton = 3, // its child 0 the price text
        RowLockOverlay = 4,
        RowVideoButton = 5,
        RowDiamondButton = 6, // its child 0 the price text
        RowDiscountBadge = 7, // its child 0 the text
    };
    // Children of an upgrade row, by index.
    enum UpgradeRowChild : size_t {
        UpgradePicture = 0,
        UpgradeBuyButton = 1, // its child 0 the price text
        UpgradeLockedMark = 2,
        UpgradeTitle = 3,
        UpgradeDescription = 4,
        UpgradeOwnedMark = 5,
    };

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

    Template Field;
    Template FieldUpgrade;
    // Handed in with the panel; the rows draw their own locks.
    std::string LockButton;
    std::string LockSlider;
    // The selected tab's picture (yellow) and the other tab's (green).
    std::string zuto;
    std::string zeleno;
    Ref<GameObject> _content;
    float _highestDamage = 0.0f;
    float _highestRateOfFire = 0.0f;
    // Catalog index of the unit of the video place in the last build (-1: none), also when the
    // offer fell back to coins.
    int32_t _unitRewardedVideo = -1;
    Ref<GameObject> _rewardedVideoButton;
    Ref<GameObject> TutorialBackground;
    Ref<GameObject> videoButton;
    // The rows that got a coin button in the last build, in build order: the list opens with
    // the highest of them at the top.
    std::vector<Ref<GameObject>> LastUnlockedButton;
    int32_t _diamondsPrice = 20;

    // The offer of the row of level L when the reached level is R.
    static ShopOffer OfferFor(int32_t reachLevel, int32_t level);

    void CreateElementsInShop();
    void FindUprgadesElements();
    void DeleteContent();
    static void SetSliderDamage(GameObject* bar, float value);
    static void SetSliderRateOfFire(GameObject* bar, float value);
    void SetButton(GameObject* row, int32_t entry);
    void SetButtonVideo(GameObject* button, int32_t entry);
    void SetButtonDiamonds(GameObject* button, int32_t entry);
    static void SetButtonUnlocketButNotAvailable(GameObject* row);
    void GetItemAfterWatchingVideo();
    void SetDiscountButton(GameObject* row, mf::Discount& discount, Upgrades& upgrades);
    void SetLootingButton(GameObject* row, mf::Looting& looting, Upgrades& upgrades);
    void DisableAllButtonsExceptVideo();

    bool UpgradeTabShown() const { return upgradeTab_; }
    bool InTutorial() const { return tutorial_; }
    const std::vector<UnitRowState>& UnitRows() const { return unitRows_; }
    const std::vector<UpgradeRowState>& UpgradeRows() const { return upgradeRows_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    GameObject* Frame() const;
    GameObject* Tab(size_t k) const;
    void ShowUnitTab();
    void ShowUpgradeTab();
    void SetTabPictures(bool upgrades);
    void ScrollTo(float y);
    GameObject* NewRow(const Template& t);
    // What both ladders' rows share: the buy button's name, the owned or locked mark, or the
    // price and a button that buys the level and rebuilds the tab.
    void FillUpgradeRow(GameObject* row, UpgradeRowState state, bool owned, bool locked,
                        std::function<void()> buyLevel);
    void Unbind();

    bool tutorial_ = false;
    bool upgradeTab_ = false;
    // The shop's own video button asked for the video now showing: only its closing pays.
    bool videoAsked_ = false;
    Ads::HandlerId videoHandler_ = 0;
    std::vector<UnitRowState> unitRows_;
    std::vector<UpgradeRowState> upgradeRows_;
};
} // namespace mf
