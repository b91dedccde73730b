#include "shop/Shop.h"

#include "board/TileManager.h"
#include "board/UnitManager.h"
#include "board/UnitPrice.h"
#include "board/UnitSpawner.h"
#include "defence/Spawner.h"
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
#include "shop/AdMediationScript.h"
#include "shop/RewardVideoSystem.h"
#include "state/Diamonds.h"
#include "state/GameKernel.h"
#include "state/NumberFormat.h"
#include "state/ShowMessage.h"
#include "tutorial/TutorialSistem.h"

#include <fmt/format.h>

#include <functional>

#include <charconv>

namespace mf {
namespace {
Text* TextOf(const GameObject* o) {
    return o ? o->GetComponent<Text>() : nullptr;
}

void SetText(const GameObject* o, const std::string& text) {
    if (Text* t = TextOf(o)) t->text = text;
}

void SetPicture(const GameObject* o, const std::string& sprite, Color tint = Color::White()) {
    if (auto* image = o ? o->GetComponent<Image>() : nullptr) {
        image->sprite = sprite;
        image->color = tint;
    }
}

void Show(GameObject* o, bool on = true) {
    if (o) o->SetActive(on);
}

// The button of a row's child, its old handlers gone.
Button* Rewire(GameObject* o) {
    auto* b = o ? o->GetComponent<Button>() : nullptr;
    if (b) b->onClick.RemoveAllListeners();
    return b;
}

void Rename(GameObject* o, const std::string& name) {
    if (o) o->name = name;
}

// A locked row shows only the outline of the weapon still to come.
const Color kSilhouette = Color::Rgb(30, 20, 40, 210);
} // namespace

ShopOffer Shop::OfferFor(int32_t reachLevel, int32_t level) {
    const int32_t r = reachLevel, l = level;
    if (l > r) return ShopOffer::Locked;
    // The few levels just under the top are sold for a video or diamonds, so buying for coins
    // never makes merging towards a new level pointless; the top level is shown, not sold.
    if (r >= 35) return ShopOffer::Coins;
    if (r >= 33) return l <= r - 2 ? ShopOffer::Coins : l == r - 1 ? ShopOffer::Video : ShopOffer::Diamonds;
    if (r >= 5) {
        if (l <= r - 4) return ShopOffer::Coins;
        if (l == r - 3) return ShopOffer::Video;
        return l == r ? ShopOffer::NotForSale : ShopOffer::Diamonds;
    }
    // 1 to 4: level 1 for coins, then the video, a diamond row and the top, as far as they go.
    if (l == 1) return ShopOffer::Coins;
    if (l == 2) return ShopOffer::Video;
    if (l == 3 && r == 4) return ShopOffer::Diamonds;
    return ShopOffer::NotForSale;
}

GameObject* Shop::Frame() const {
    return gameObject()->child(1);
}

GameObject* Shop::Tab(size_t k) const {
    GameObject* frame = Frame();
    GameObject* bar = frame ? frame->child(2) : nullptr;
    return bar ? bar->child(k) : nullptr;
}

void Shop::Awake() {
    tutorial_ = TutorialSistem::Instance->OpenShopSistem;
    GameObject* frame = Frame();
    GameObject* view = frame ? frame->child(0) : nullptr;
    GameObject* viewport = view ? view->child(0) : nullptr;
    _content = viewport ? viewport->child(0) : nullptr;
    SetTabPictures(false);
    CreateElementsInShop();
    if (tutorial_) {
        DisableAllButtonsExceptVideo();
        // The shop's own pointer, on the video button of the second level's row: the one thing to
        // press here.
        GameObject* content = _content.get();
        GameObject* row = content ? content->child(1) : nullptr;
        GameObject* video = row ? row->child(RowVideoButton) : nullptr;
        const Template& mouse = TutorialSistem::Instance->Mouse;
        if (video && mouse.build)
            if (GameObject* hand = scene().Instantiate(mouse, video))
                if (auto* a = hand->GetComponent<Animator>()) a->Play("ClickAnimation");
        return;
    }
    if (Button* b = Rewire(Tab(0))) b->onClick.AddListener([this] { ShowUnitTab(); });
    if (Button* b = Rewire(Tab(1))) b->onClick.AddListener([this] { ShowUpgradeTab(); });
    GameObject* background = gameObject()->child(0);
    for (GameObject* close : {frame ? frame->child(1) : nullptr, background ? background->child(0) : nullptr})
        if (Button* b = Rewire(close)) b->onClick.AddListener([this] { scene().Destroy(gameObject()); });
}

void Shop::OnEnable() {
    Ads* ads = Services::ads;
    if (!ads) return;
    if (tutorial_) {
        TutorialSistem* tutorial = TutorialSistem::Instance;
        if (tutorial->shopVideoHandler) ads->RemoveRewardedVideoClosedHandler(tutorial->shopVideoHandler);
        // The lesson's unit comes for its video watched to the end; closed early, the shop stays
        // for the video to be asked again.
        tutorial->shopVideoHandler =
            ads->AddRewardedVideoClosedHandler([self = Ref<Shop>(this)](bool rewarded) {
                if (!self || !self->videoAsked_) return;
                self->videoAsked_ = false;
                if (rewarded && TutorialSistem::Instance)
                    TutorialSistem::Instance->SpawnItemAfterShopTutorial();
            });
        tutorial->ShopPanelInTutorial = gameObject();
        LogInfo("Tutorial sistem!!!!!!!!!!!!!!!!");
        return;
    }
    Unbind();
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

void Shop::Unbind() {
    if (videoHandler_ && Services::ads) Services::ads->RemoveRewardedVideoClosedHandler(videoHandler_);
    videoHandler_ = 0;
}

GameObject* Shop::NewRow(const Template& t) {
    return scene().Instantiate(t, _content.get());
}

void Shop::ScrollTo(float y) {
    GameObject* frame = Frame();
    GameObject* view = frame ? frame->child(0) : nullptr;
    if (auto* list = view ? view->GetComponent<ScrollList>() : nullptr) {
        list->SetScroll(y);
        list->Layout();
    }
}

void Shop::SetTabPictures(bool upgrades) {
    SetPicture(Tab(0), upgrades ? zeleno : zuto);
    SetPicture(Tab(1), upgrades ? zuto : zeleno);
}

void Shop::ShowUnitTab() {
    DeleteContent();
    upgradeTab_ = false;
    CreateElementsInShop();
    SetTabPictures(false);
}

void Shop::ShowUpgradeTab() {
    DeleteContent();
    upgradeTab_ = true;
    FindUprgadesElements();
    SetTabPictures(true);
}

void Shop::DeleteContent() {
    GameObject* content = _content.get();
    if (!content || content->childCount() < 2) return;
    for (GameObject* row : content->children())
        scene().Destroy(row);
}

void Shop::SetSliderDamage(GameObject* bar, float value) {
    if (!bar) return;
    Show(bar->child(0));
    Show(bar->child(1));
    if (auto* fill = bar->child(1) ? bar->child(1)->GetComponent<Image>() : nullptr)
        fill->fillAmount = value / 100.0f;
}

void Shop::SetSliderRateOfFire(GameObject* bar, float value) {
    if (!bar) return;
    Show(bar->child(0));
    Show(bar->child(1));
    if (auto* fill = bar->child(1) ? bar->child(1)->GetComponent<Image>() : nullptr)
        fill->fillAmount = 1.0f - value / 100.0f;
}

void Shop::CreateElementsInShop() {
    LastUnlockedButton.clear();
    GameObject* content = _content.get();
    if (!content) return;
    const int32_t reach = GameKernel::Instance->session.reachLevel;
    const std::vector<Unit>& units = UnitManager::Instance->Units;
    for (const Unit& u : units) {
        if (u.Stats->Damage > _highestDamage) _highestDamage = u.Stats->Damage;
        if (u.Stats->RateOfFire > _highestRateOfFire) _highestRateOfFire = u.Stats->RateOfFire;
    }
    unitRows_.assign(units.size(), UnitRowState{});
    _unitRewardedVideo = -1;
    _rewardedVideoButton = Ref<GameObject>();
    for (size_t i = 0; i < units.size(); ++i) {
        const Unit& u = units[i];
        const auto level = int32_t(i + 1);
        unitRows_[i].level = level;
        GameObject* row = NewRow(Field);
        if (!row) continue;
        row->name = fmt::format("ShopRow{}", level);
        Rename(row->child(RowCoinButton), fmt::format("ShopCoinButton{}", level));
        Rename(row->child(RowVideoButton), fmt::format("ShopVideoButton{}", level));
        Rename(row->child(RowDiamondButton), fmt::format("ShopDiamondButton{}", level));
        SetText(row->FindChild("Level"), std::to_string(level));
        GameObject* rate = row->child(RowRateOfFireBar);
        GameObject* damage = row->child(RowDamageBar);
        if (level > reach) {
            SetPicture(row->child(RowPicture), u.Sprite, kSilhouette);
            for (GameObject* bar : {rate, damage})
                Show(bar ? bar->child(2) : nullptr);
            Show(row->child(RowLockOverlay));
            unitRows_[i].offer = ShopOffer::Locked;
            continue;
        }
        SetPicture(row->child(RowPicture), u.Sprite);
        SetSliderRateOfFire(rate,
                            _highestRateOfFire > 0 ? u.Stats->RateOfFire / _highestRateOfFire * 100 : 0);
        SetSliderDamage(damage, _highestDamage > 0 ? u.Stats->Damage / _highestDamage * 100 : 0);
        if (reach == 33 || reach == 34) LogInfo("<color=red>Error:Reach Level 34</color>");
        switch (OfferFor(reach, level)) {
        case ShopOffer::Coins:
            SetButton(row, int32_t(i));
            break;
        case ShopOffer::Video:
            _unitRewardedVideo = int32_t(i);
            _rewardedVideoButton = row->child(RowVideoButton);
            SetButtonVideo(row->child(RowVideoButton), int32_t(i));
            break;
        case ShopOffer::Diamonds:
            SetButtonDiamonds(row->child(RowDiamondButton), int32_t(i));
            break;
        case ShopOffer::NotForSale:
        case ShopOffer::Locked:
            SetButtonUnlocketButNotAvailable(row);
            unitRows_[i].offer = ShopOffer::NotForSale;
            break;
        }
    }
    // The highest coin row at the top of the view.
    const auto k = float(LastUnlockedButton.size());
    const GameObject* first = LastUnlockedButton.empty() ? nullptr : LastUnlockedButton.front().get();
    const float h = first && first->rectTransform() ? first->rectTransform()->size.y : 0;
    GameObject* frame = Frame();
    GameObject* view = frame ? frame->child(0) : nullptr;
    const auto* list = view ? view->GetComponent<ScrollList>() : nullptr;
    const float s = list ? list->spacing : 0;
    ScrollTo((k - 1) * h + (k - 1) * s);
}

void Shop::SetButton(GameObject* row, int32_t entry) {
    if (!row) return;
    const Unit& u = UnitManager::Instance->Units[size_t(entry)];
    GameObject* coin = row->child(RowCoinButton);
    Show(coin);
    if (GameKernel::Instance->session.unitDiscountPercent > 0) {
        GameObject* badge = row->child(RowDiscountBadge);
        Show(badge);
        SetText(badge ? badge->child(0) : nullptr,
                fmt::format("{}%", GameKernel::Instance->session.unitDiscountPercent));
    }
    Ref<Text> price = TextOf(coin ? coin->child(0) : nullptr);
    if (Text* t = price.get()) t->text = ToKMB(double(u.Stats->Price * UnitPrice::GetPrecentage()));
    if (Button* b = Rewire(coin))
        b->onClick.AddListener([entry, price] {
            const Unit& un = UnitManager::Instance->Units[size_t(entry)];
            UnitSpawner::Instance->SpawnUnitOnClick(un, false, true, false, 0);
            // The price has grown if the purchase went through.
            if (Text* t = price.get()) t->text = ToKMB(double(un.Stats->Price * UnitPrice::GetPrecentage()));
        });
    LastUnlockedButton.emplace_back(row);
    unitRows_[size_t(entry)].offer = ShopOffer::Coins;
}

void Shop::SetButtonVideo(GameObject* button, int32_t entry) {
    if (!button) return;
    if (!TimeController::Instance->VideoIsAvailable) {
        LogInfo("Ne moze video");
        SetButton(button->parent(), entry);
        return;
    }
    Show(button);
    videoButton = button;
    if (Button* b = Rewire(button))
        b->onClick.AddListener([this] {
            if (!TileManager::Instance->GetRandomTile())
                ShowMessage::Instance->NoMoreTiles();
            else if (AdMediationScript::Instance->PlayVideo())
                videoAsked_ = true;
        });
    unitRows_[size_t(entry)].offer = ShopOffer::Video;
}

void Shop::SetButtonDiamonds(GameObject* button, int32_t entry) {
    if (!button) return;
    Show(button);
    Ref<Text> price = TextOf(button->child(0));
    if (Text* t = price.get()) t->text = std::to_string(_diamondsPrice);
    unitRows_[size_t(entry)].offer = ShopOffer::Diamonds;
    unitRows_[size_t(entry)].diamonds = _diamondsPrice;
    _diamondsPrice = _diamondsPrice == 20 ? 25 : 20;
    if (Button* b = Rewire(button))
        b->onClick.AddListener([entry, price] {
            // The price is the one the button shows.
            int32_t diamonds = 0;
            if (const Text* t = price.get())
                std::from_chars(t->text.data(), t->text.data() + t->text.size(), diamonds);
            if (Diamonds::Instance->JustCheckDiamonds(diamonds))
                UnitSpawner::Instance->SpawnUnitOnClick(UnitManager::Instance->Units[size_t(entry)], false,
                                                        false, true, diamonds);
            else
                ShowMessage::Instance->NotEnoughtDiamonds();
        });
}

void Shop::SetButtonUnlocketButNotAvailable(GameObject* row) {
    if (!row) return;
    row->SetActive(true);
    Show(row->child(RowCoinButton), false);
    Show(row->child(RowLockOverlay));
}

void Shop::GetItemAfterWatchingVideo() {
    if (_unitRewardedVideo < 0) return;
    UnitSpawner::Instance->SpawnUnitOnClick(UnitManager::Instance->Units[size_t(_unitRewardedVideo)], true,
                                            false, false, 0);
    TimeController* time = TimeController::Instance;
    time->VideoIsAvailable = false;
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

void Shop::FindUprgadesElements() {
    upgradeRows_.clear();
    if (!_content) return;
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
                ladder[i].Lock = true;
                split.locked.push_back(i);
            }
            return split;
        }
        for (size_t i = 0; i < n; ++i) {
            const float value = valueOf(ladder[i]);
            if (value < effect) {
                ladder[i].Owned = true;
                split.owned.push_back(i);
            } else if (value == effect) {
                ladder[i].Owned = true;
                split.owned.push_back(i);
                if (i + 1 < n) split.current = int(++i);
            } else {
                ladder[i].Lock = true;
                split.locked.push_back(i);
            }
        }
        return split;
    };
    const Split discounts = classify(up.Discount, GameKernel::Instance->session.unitDiscountPercent,
                                     [](const mf::Discount& d) { return float(d.DiscountPrecentage); });
    const Split lootings = classify(up.Looting, float(Spawner::Instance->LootingCoefficient),
                                    [](const mf::Looting& l) { return float(l.LootingPrecentage); });
    auto discountRow = [&](size_t i) {
        if (GameObject* row = NewRow(FieldUpgrade)) SetDiscountButton(row, up.Discount[i], up);
    };
    auto lootingRow = [&](size_t i) {
        if (GameObject* row = NewRow(FieldUpgrade)) SetLootingButton(row, up.Looting[i], up);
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

void Shop::SetDiscountButton(GameObject* row, mf::Discount& discount, Upgrades& upgrades) {
    SetText(row->child(UpgradeTitle), fmt::format("Discount (lvl. {})", discount.Level));
    SetText(row->child(UpgradeDescription), fmt::format("All weapons {}% off", discount.DiscountPrecentage));
    SetPicture(row->child(UpgradePicture), discount.Sprite);
    const auto index = size_t(&discount - upgrades.Discount.data());
    FillUpgradeRow(row, {true, discount.Level, "for_sale", discount.DiscountPrice}, discount.Owned,
                   discount.Lock, [index] {
                       Upgrades& up = *Upgrades::Instance;
                       if (index < up.Discount.size()) up.GetDiscount(up.Discount[index]);
                   });
}

void Shop::SetLootingButton(GameObject* row, mf::Looting& looting, Upgrades& upgrades) {
    SetText(row->child(UpgradeTitle), fmt::format("Looting (lvl. {})", looting.Lvl));
    // The level multiplies what a killed zombie pays: x2 is twice the coins, not 2 % more.
    SetText(row->child(UpgradeDescription), fmt::format("Kills pay x{} coins", looting.LootingPrecentage));
    SetPicture(row->child(UpgradePicture), upgrades.LootingSprite);
    const auto index = size_t(&looting - upgrades.Looting.data());
    FillUpgradeRow(row, {false, looting.Lvl, "for_sale", looting.LootingPrice}, looting.Owned, looting.Lock,
                   [index] {
                       Upgrades& up = *Upgrades::Instance;
                       if (index < up.Looting.size()) up.GetLooting(up.Looting[index]);
                   });
}

void Shop::FillUpgradeRow(GameObject* row, UpgradeRowState state, bool owned, bool locked,
                          std::function<void()> buyLevel) {
    GameObject* buy = row->child(UpgradeBuyButton);
    Rename(buy,
           fmt::format("{}{}", state.discount ? "ShopDiscountButton" : "ShopLootingButton", state.level));
    if (owned) {
        Show(row->child(UpgradeOwnedMark));
        state.state = "owned";
    } else if (locked) {
        Show(row->child(UpgradeLockedMark));
        state.state = "locked";
    } else {
        Show(buy);
        SetText(buy ? buy->child(0) : nullptr, ToKMB(double(state.price)));
        // Bought in the order the ladder goes; the tab is built again to show what changed.
        if (Button* b = Rewire(buy))
            b->onClick.AddListener([this, buyLevel = std::move(buyLevel)] {
                buyLevel();
                DeleteContent();
                FindUprgadesElements();
            });
    }
    upgradeRows_.push_back(std::move(state));
}

void Shop::DisableAllButtonsExceptVideo() {
    GameObject* frame = Frame();
    GameObject* view = frame ? frame->child(0) : nullptr;
    if (auto* list = view ? view->GetComponent<ScrollList>() : nullptr) list->vertical = false;
    GameObject* content = _content.get();
    if (!content) return;
    GameObject* first = content->child(0);
    GameObject* third = content->child(2);
    if (auto* b = first && first->child(RowCoinButton) ? first->child(RowCoinButton)->GetComponent<Button>()
                                                       : nullptr)
        b->interactable = false;
    if (auto* b = third && third->child(RowDiamondButton)
                      ? third->child(RowDiamondButton)->GetComponent<Button>()
                      : nullptr)
        b->interactable = false;
}
} // namespace mf
