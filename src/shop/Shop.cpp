#include "shop/Shop.h"

#include "ads/AdMediation.h"
#include "ads/RewardVideoSystem.h"
#include "board/TileFinder.h"
#include "board/UnitCatalog.h"
#include "board/UnitPrice.h"
#include "board/UnitSpawner.h"
#include "defence/ZombieSpawner.h"
#include "economy/TimeController.h"
#include "economy/Upgrades.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"
#include "state/Diamonds.h"
#include "state/GameKernel.h"
#include "state/NumberFormat.h"
#include "state/OnScreenMessage.h"

#include <fmt/format.h>

#include <functional>

#include <charconv>

namespace mf {
namespace {
// The tint is written on each call, so a picture set without one goes back to white even if it was
// a silhouette before.
void SetPicture(const GameObject* o, const std::string& sprite, Color tint = Color::White()) {
    if (auto* image = o ? o->GetComponent<Image>() : nullptr) {
        image->sprite = sprite;
        image->color = tint;
    }
}

void Show(GameObject* o, bool on = true) {
    if (o) o->SetActive(on);
}

// The button on an object, its old handlers gone.
Button* Rewire(GameObject* o) {
    // Clearing first keeps one click from running two handlers when a button is wired again. Null
    // comes back when there is no object or no button, so callers add their listener inside an if.
    auto* b = o ? o->GetComponent<Button>() : nullptr;
    if (b) b->onClick.RemoveAllListeners();
    return b;
}

Button* Rewire(Button* b) {
    if (b) b->onClick.RemoveAllListeners();
    return b;
}

void Rename(GameObject* o, const std::string& name) {
    if (o) o->name = name;
}

// A locked row shows only the outline of the weapon still to come.
const Color Silhouette = Color::Rgb(30, 20, 40, 210);
} // namespace

// Worked cases: at reached level 10, levels 1 to 6 cost coins, 7 a video, 8 and 9 diamonds, and 10
// is not sold. At 4 the rows are coins, video, diamonds, not sold. The order of the tests matters,
// since each range assumes that the higher ones have already returned.
ShopOffer Shop::OfferFor(int32_t reachLevel, int32_t level) {
    const int32_t r = reachLevel, l = level;
    if (l > r) return ShopOffer::Locked;
    // The few levels just under the top are sold for a video or diamonds, so buying for coins
    // never makes merging towards a new level pointless; the top level is shown, not sold.
    if (r >= 35) return ShopOffer::Coins;
    // Here the top level is sold too: at 33, levels 1 to 31 cost coins, 32 a video and 33
    // diamonds.
    if (r >= 33) return l <= r - 2 ? ShopOffer::Coins : l == r - 1 ? ShopOffer::Video : ShopOffer::Diamonds;
    if (r >= 5) {
        if (l <= r - 4) return ShopOffer::Coins;
        if (l == r - 3) return ShopOffer::Video;
        return l == r ? ShopOffer::NotForSale : ShopOffer::Diamonds;
    }
    // 1 to 4: level 1 for coins, then the video, a diamond row and the top, as far as they go.
    if (l == 1) return ShopOffer::Coins;
    // At reached level 2 this is the top level itself, and it is still offered for the video. At
    // reached level 1 there is no video row at all.
    if (l == 2) return ShopOffer::Video;
    if (l == 3 && r == 4) return ShopOffer::Diamonds;
    return ShopOffer::NotForSale;
}

void Shop::Awake() {
    tutorial_ = GameKernel::Guiding().Teaches(Guide::Lesson::Shop);
    SetTabPictures(false);
    CreateElementsInShop();
    if (tutorial_) {
        DisableAllButtonsExceptVideo();
        // The shop's own pointer, on the video button of the second level's row: the one thing to
        // press here.
        ShopUnitRow* row = unitRowParts_.size() > 1 ? unitRowParts_[1].get() : nullptr;
        GameObject* video = row ? row->videoButton.get() : nullptr;
        const Template* mouse = GameKernel::Guiding().LessonPointer();
        if (video && mouse && mouse->build)
            if (GameObject* hand = scene().Instantiate(*mouse, video))
                if (auto* a = hand->GetComponent<Animator>()) a->Play("ClickAnimation");
        return;
    }
    if (Button* b = Rewire(parts.unitTab.get())) b->onClick.AddListener([this] { ShowUnitTab(); });
    if (Button* b = Rewire(parts.upgradeTab.get())) b->onClick.AddListener([this] { ShowUpgradeTab(); });
    for (Button* close : {parts.close.get(), parts.background.get()})
        if (Button* b = Rewire(close)) b->onClick.AddListener([this] { scene().Destroy(gameObject()); });
}

void Shop::OnEnable() {
    Ads* ads = Services::ads;
    GameKernel::Instance->events.shopOpened.Invoke(gameObject());
    Unbind();
    if (tutorial_) {
        // The lesson's unit comes for its video watched to the end; closed early, the shop stays
        // for the video to be asked again.
        videoHandler_ = ads->AddRewardedVideoClosedHandler([self = Ref<Shop>(this)](bool rewarded) {
            if (!self || !self->videoAsked_) return;
            self->videoAsked_ = false;
            if (rewarded) GameKernel::Instance->events.shopLessonVideoWatched.Invoke(self->gameObject());
        });
        LogInfo("The shop lesson waits for its video to be watched to the end");
        return;
    }
    // Only a video this shop asked for pays, not an ad break that happens to close while the shop
    // is open, and only when watched to its end.
    videoHandler_ = ads->AddRewardedVideoClosedHandler([this](bool rewarded) {
        if (!videoAsked_) return;
        videoAsked_ = false;
        if (rewarded) GetItemAfterWatchingVideo();
    });
}

void Shop::OnDisable() {
    if (!tutorial_) Unbind();
    // Closing the shop lets a due ad break show; not at the scene's end, when the ads go too.
    if (!scene().quit() && RewardVideoSystem::Instance) RewardVideoSystem::Instance->StartVideo();
}

// The lesson's shop keeps its video's handler while disabled (the video may be on its way); it
// goes with the shop.
void Shop::OnDestroy() {
    Unbind();
}

void Shop::Unbind() {
    if (videoHandler_) Services::ads->RemoveRewardedVideoClosedHandler(videoHandler_);
    videoHandler_ = 0;
}

template <typename Row> Row* Shop::NewRow(const Template& t) {
    GameObject* row = scene().Instantiate(t, parts.content.get());
    return row ? row->GetComponent<Row>() : nullptr;
}

void Shop::ScrollTo(float y) {
    if (ScrollList* list = parts.list.get()) {
        list->SetScroll(y);
        list->Layout();
    }
}

void Shop::SetTabPictures(bool upgrades) {
    auto objectOf = [](const Ref<Button>& b) { return b ? b->gameObject() : nullptr; };
    SetPicture(objectOf(parts.unitTab), upgrades ? greenTab : yellowTab);
    SetPicture(objectOf(parts.upgradeTab), upgrades ? yellowTab : greenTab);
}

void Shop::ShowUnitTab() {
    DeleteContent();
    // Set before the rebuild and read later by the cooldown callback, which refreshes the rows
    // only while the unit tab is open.
    upgradeTab_ = false;
    CreateElementsInShop();
    SetTabPictures(false);
}

void Shop::ShowUpgradeTab() {
    DeleteContent();
    upgradeTab_ = true;
    FindUpgradeRows();
    SetTabPictures(true);
}

void Shop::DeleteContent() {
    GameObject* content = parts.content.get();
    if (!content || content->childCount() < 2) return;
    for (GameObject* row : content->children())
        scene().Destroy(row);
}

namespace {
void ShowBar(const ShopStatBar& bar, float fillAmount) {
    Show(bar.frame.get());
    if (Image* fill = bar.fill.get()) {
        fill->gameObject()->SetActive(true);
        fill->fillAmount = fillAmount;
    }
}
} // namespace

void Shop::SetSliderDamage(const ShopStatBar& bar, float value) {
    ShowBar(bar, value / 100.0f);
}

void Shop::SetSliderRateOfFire(const ShopStatBar& bar, float value) {
    ShowBar(bar, 1.0f - value / 100.0f);
}

void Shop::CreateElementsInShop() {
    lastUnlockedButton.clear();
    unitRowParts_.clear();
    if (!parts.content) return;
    const int32_t reach = GameKernel::Instance->session.reachLevel;
    const std::vector<Unit>& units = UnitCatalog::Instance->units;
    for (const Unit& u : units) {
        if (u.stats->damage > highestDamage) highestDamage = u.stats->damage;
        if (u.stats->rateOfFire > highestRateOfFire) highestRateOfFire = u.stats->rateOfFire;
    }
    unitRows_.assign(units.size(), UnitRowState{});
    unitRewardedVideo = -1;
    rewardedVideoButton = Ref<GameObject>();
    for (size_t i = 0; i < units.size(); ++i) {
        const Unit& u = units[i];
        const auto level = int32_t(i + 1);
        unitRows_[i].level = level;
        ShopUnitRow* row = NewRow<ShopUnitRow>(field);
        if (!row) continue;
        unitRowParts_.emplace_back(row);
        row->gameObject()->name = fmt::format("ShopRow{}", level);
        Rename(row->coinButton.get(), fmt::format("ShopCoinButton{}", level));
        Rename(row->videoButton.get(), fmt::format("ShopVideoButton{}", level));
        Rename(row->diamondButton.get(), fmt::format("ShopDiamondButton{}", level));
        if (Text* t = row->level.get()) t->text = std::to_string(level);
        GameObject* picture = row->picture ? row->picture->gameObject() : nullptr;
        if (level > reach) {
            SetPicture(picture, u.sprite, Silhouette);
            Show(row->rateOfFire.lock.get());
            Show(row->damage.lock.get());
            Show(row->lockOverlay.get());
            unitRows_[i].offer = ShopOffer::Locked;
            continue;
        }
        SetPicture(picture, u.sprite);
        SetSliderRateOfFire(row->rateOfFire,
                            highestRateOfFire > 0 ? u.stats->rateOfFire / highestRateOfFire * 100 : 0);
        SetSliderDamage(row->damage, highestDamage > 0 ? u.stats->damage / highestDamage * 100 : 0);
        switch (OfferFor(reach, level)) {
        case ShopOffer::Coins:
            SetButton(*row, int32_t(i));
            break;
        case ShopOffer::Video:
            unitRewardedVideo = int32_t(i);
            rewardedVideoButton = row->videoButton;
            SetButtonVideo(*row, int32_t(i));
            break;
        case ShopOffer::Diamonds:
            SetButtonDiamonds(*row, int32_t(i));
            break;
        case ShopOffer::NotForSale:
        case ShopOffer::Locked:
            SetButtonUnlockedButNotAvailable(*row);
            unitRows_[i].offer = ShopOffer::NotForSale;
            break;
        }
    }
    // The highest coin row at the top of the view.
    const auto k = float(lastUnlockedButton.size());
    const GameObject* first = lastUnlockedButton.empty() ? nullptr : lastUnlockedButton.front().get();
    const float h = first && first->rectTransform() ? first->rectTransform()->size.y : 0;
    const ScrollList* list = parts.list.get();
    const float s = list ? list->spacing : 0;
    ScrollTo((k - 1) * h + (k - 1) * s);
}

void Shop::SetButton(ShopUnitRow& row, int32_t entry) {
    const Unit& u = UnitCatalog::Instance->units[size_t(entry)];
    GameObject* coin = row.coinButton.get();
    Show(coin);
    if (GameKernel::Instance->session.unitDiscountPercent > 0) {
        Show(row.discountBadge.get());
        if (Text* t = row.discountText.get())
            t->text = fmt::format("{}%", GameKernel::Instance->session.unitDiscountPercent);
    }
    Ref<Text> price = row.coinPrice;
    if (Text* t = price.get()) t->text = ToKMB(double(u.stats->price * UnitPrice::GetPercentage()));
    if (Button* b = Rewire(coin))
        b->onClick.AddListener([entry, price] {
            const Unit& un = UnitCatalog::Instance->units[size_t(entry)];
            UnitSpawner::Instance->SpawnUnitOnClick(un, {UnitPayment::Coins, UnitArrival::InBox});
            // The price has grown if the purchase went through.
            if (Text* t = price.get()) t->text = ToKMB(double(un.stats->price * UnitPrice::GetPercentage()));
        });
    lastUnlockedButton.emplace_back(row.gameObject());
    unitRows_[size_t(entry)].offer = ShopOffer::Coins;
}

void Shop::SetButtonVideo(ShopUnitRow& row, int32_t entry) {
    GameObject* button = row.videoButton.get();
    if (!button) return;
    // The lesson's shop offers its video whatever the offer's wait: nothing else can be pressed
    // there, not even the close button.
    if (!TimeController::Instance->videoIsAvailable && !tutorial_) {
        LogInfo("The shop's video offer is not back yet: row {} is sold for coins", entry + 1);
        SetButton(row, entry);
        return;
    }
    Show(button);
    videoButton = button;
    if (Button* b = Rewire(button))
        b->onClick.AddListener([this] {
            if (!TileFinder::Instance->GetRandomTile())
                OnScreenMessage::Instance->NoMoreTiles();
            else if (AdMediation::Instance->PlayVideo())
                videoAsked_ = true;
        });
    unitRows_[size_t(entry)].offer = ShopOffer::Video;
}

void Shop::SetButtonDiamonds(ShopUnitRow& row, int32_t entry) {
    GameObject* button = row.diamondButton.get();
    if (!button) return;
    Show(button);
    Ref<Text> price = row.diamondPrice;
    if (Text* t = price.get()) t->text = std::to_string(diamondsPrice);
    unitRows_[size_t(entry)].offer = ShopOffer::Diamonds;
    unitRows_[size_t(entry)].diamonds = diamondsPrice;
    diamondsPrice = diamondsPrice == 20 ? 25 : 20;
    if (Button* b = Rewire(button))
        b->onClick.AddListener([entry, price] {
            // The price is the one the button shows.
            int32_t diamonds = 0;
            if (const Text* t = price.get())
                std::from_chars(t->text.data(), t->text.data() + t->text.size(), diamonds);
            // Too few diamonds is said before a full board is.
            if (Diamonds::Instance->CanAfford(diamonds))
                UnitSpawner::Instance->SpawnUnitOnClick(
                    UnitCatalog::Instance->units[size_t(entry)],
                    {UnitPayment::Diamonds, UnitArrival::InBox, diamonds});
            else
                OnScreenMessage::Instance->NotEnoughDiamonds();
        });
}

void Shop::SetButtonUnlockedButNotAvailable(ShopUnitRow& row) {
    row.gameObject()->SetActive(true);
    Show(row.coinButton.get(), false);
    Show(row.lockOverlay.get());
}

void Shop::GetItemAfterWatchingVideo() {
    if (unitRewardedVideo < 0) return;
    UnitSpawner::Instance->SpawnUnitOnClick(UnitCatalog::Instance->units[size_t(unitRewardedVideo)],
                                            {UnitPayment::Video, UnitArrival::InBox});
    TimeController* time = TimeController::Instance.get();
    time->videoIsAvailable = false;
    // The offer comes back after the cooldown; an open unit tab shows it again then (the upgrade
    // tab stays as it is: the unit tab is built afresh when the player turns back to it).
    Ref<Shop> self = this;
    time->StartTimeVideoShop(gameObject(), [self] {
        if (Shop* shop = self.get(); shop && !shop->upgradeTab_) {
            shop->DeleteContent();
            shop->CreateElementsInShop();
        }
    });
    if (upgradeTab_) return;
    DeleteContent();
    CreateElementsInShop();
}

void Shop::FindUpgradeRows() {
    upgradeRows_.clear();
    if (!parts.content) return;
    Upgrades& up = *Upgrades::Instance;
    // The saved effects give the marks afresh (the records are not saved), so the level after
    // the one in effect is for sale whatever this run has bought.
    up.MarkFromSavedEffects();

    // One ladder into current, owned and locked: a level under the effect in force is owned, the
    // one equal to it too and the next one is current, a level above it is locked. No effect:
    // the first level is current.
    struct Split {
        int current = -1;
        std::vector<size_t> owned, locked;
    };
    auto classify = [](auto& ladder, float effect, auto valueOf) {
        Split split;
        const size_t n = ladder.size();
        if (effect == 0) {
            for (size_t i = 0; i < n; ++i) {
                if (i == 0) {
                    split.current = 0;
                    continue;
                }
                ladder[i].lock = true;
                split.locked.push_back(i);
            }
            return split;
        }
        for (size_t i = 0; i < n; ++i) {
            const float value = valueOf(ladder[i]);
            if (value < effect) {
                ladder[i].owned = true;
                split.owned.push_back(i);
            } else if (value == effect) {
                ladder[i].owned = true;
                split.owned.push_back(i);
                if (i + 1 < n) split.current = int(++i);
            } else {
                ladder[i].lock = true;
                split.locked.push_back(i);
            }
        }
        return split;
    };
    const Split discounts = classify(up.discounts, GameKernel::Instance->session.unitDiscountPercent,
                                     [](const mf::Discount& d) { return float(d.discountPercentage); });
    const Split lootings = classify(up.lootings, float(ZombieSpawner::Instance->lootingCoefficient),
                                    [](const mf::Looting& l) { return float(l.lootingPercentage); });
    auto discountRow = [&](size_t i) {
        if (ShopUpgradeRow* row = NewRow<ShopUpgradeRow>(fieldUpgrade))
            SetDiscountButton(*row, up.discounts[i], up);
    };
    auto lootingRow = [&](size_t i) {
        if (ShopUpgradeRow* row = NewRow<ShopUpgradeRow>(fieldUpgrade))
            SetLootingButton(*row, up.lootings[i], up);
    };
    if (discounts.current >= 0) discountRow(size_t(discounts.current));
    if (lootings.current >= 0) lootingRow(size_t(lootings.current));
    for (size_t i : discounts.owned)
        discountRow(i);
    for (size_t i : lootings.owned)
        lootingRow(i);
    for (size_t i : discounts.locked)
        discountRow(i);
    for (size_t i : lootings.locked)
        lootingRow(i);
    ScrollTo(0);
}

void Shop::SetDiscountButton(ShopUpgradeRow& row, mf::Discount& discount, Upgrades& upgrades) {
    if (Text* t = row.title.get()) t->text = fmt::format("Discount (lvl. {})", discount.level);
    if (Text* t = row.description.get())
        t->text = fmt::format("All weapons {}% off", discount.discountPercentage);
    SetPicture(row.picture ? row.picture->gameObject() : nullptr, discount.sprite);
    const auto index = size_t(&discount - upgrades.discounts.data());
    FillUpgradeRow(row, {true, discount.level, "for_sale", discount.discountPrice}, discount.owned,
                   discount.lock, [index] {
                       Upgrades& up = *Upgrades::Instance;
                       if (index < up.discounts.size()) up.GetDiscount(up.discounts[index]);
                   });
}

void Shop::SetLootingButton(ShopUpgradeRow& row, mf::Looting& looting, Upgrades& upgrades) {
    if (Text* t = row.title.get()) t->text = fmt::format("Looting (lvl. {})", looting.level);
    // The level multiplies what a killed zombie pays: x2 is twice the coins, not 2 % more.
    if (Text* t = row.description.get())
        t->text = fmt::format("Kills pay x{} coins", looting.lootingPercentage);
    SetPicture(row.picture ? row.picture->gameObject() : nullptr, upgrades.lootingSprite);
    const auto index = size_t(&looting - upgrades.lootings.data());
    FillUpgradeRow(row, {false, looting.level, "for_sale", looting.lootingPrice}, looting.owned, looting.lock,
                   [index] {
                       Upgrades& up = *Upgrades::Instance;
                       if (index < up.lootings.size()) up.GetLooting(up.lootings[index]);
                   });
}

void Shop::FillUpgradeRow(ShopUpgradeRow& row, UpgradeRowState state, bool owned, bool locked,
                          std::function<void()> buyLevel) {
    GameObject* buy = row.buyButton.get();
    Rename(buy,
           fmt::format("{}{}", state.discount ? "ShopDiscountButton" : "ShopLootingButton", state.level));
    if (owned) {
        Show(row.ownedMark.get());
        state.state = "owned";
    } else if (locked) {
        Show(row.lockedMark.get());
        state.state = "locked";
    } else {
        Show(buy);
        if (Text* t = row.buyPrice.get()) t->text = ToKMB(double(state.price));
        // Bought in the order the ladder goes; the tab is built again to show what changed.
        if (Button* b = Rewire(buy))
            b->onClick.AddListener([this, buyLevel = std::move(buyLevel)] {
                buyLevel();
                DeleteContent();
                FindUpgradeRows();
            });
    }
    upgradeRows_.push_back(std::move(state));
}

void Shop::DisableAllButtonsExceptVideo() {
    if (ScrollList* list = parts.list.get()) list->vertical = false;
    // In the lesson the first row sells for coins and the third for diamonds: neither may be bought.
    auto disable = [](const Ref<GameObject>& o) {
        if (auto* b = o ? o->GetComponent<Button>() : nullptr) b->interactable = false;
    };
    if (unitRowParts_.size() > 0 && unitRowParts_[0]) disable(unitRowParts_[0]->coinButton);
    if (unitRowParts_.size() > 2 && unitRowParts_[2]) disable(unitRowParts_[2]->diamondButton);
}
} // namespace mf
