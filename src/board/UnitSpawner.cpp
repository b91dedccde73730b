#include "board/UnitSpawner.h"

#include "board/BoardUnit.h"
#include "board/Box.h"
#include "board/BoxQueue.h"
#include "board/Merger.h"
#include "board/ReachedLevel.h"
#include "board/Tile.h"
#include "board/TileFinder.h"
#include "board/TileUnlocker.h"
#include "board/UnitCatalog.h"
#include "board/UnitPrice.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/core/GameObject.h"
#include "platform/storage/SaveStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Widgets.h"
#include "state/Coins.h"
#include "state/Diamonds.h"
#include "state/GameKernel.h"
#include "state/GamePause.h"
#include "state/NumberFormat.h"
#include "state/OnScreenMessage.h"
#include "state/SaveBeat.h"
#include "state/SaveKeys.h"
#include "state/SaveReader.h"
#include "state/SceneController.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <string>

namespace mf {
namespace {
bool TutorialFinished() {
    return GameKernel::Guiding().OpeningIsFinished();
}
} // namespace

UnitSpawner::UnitSpawner()
    : unitManager_(UnitCatalog::Instance), unitController_(ReachedLevel::Instance),
      bufferUnits_(BoxQueue::Instance) {}

void UnitSpawner::Awake() {
    Instance.Publish(this);
    // The free boxes start (again) when the game goes on; held, the spawning waits by itself.
    GameKernel::Instance->events.gameResumed.Subscribe(this, [this] { StartSpawning(); });
}

void UnitSpawner::Start() {
    LoadExistingItems();
    SaveBeat::Instance->saving.Subscribe(this, [this] { Save(); });
    // The buy button and the free boxes wait for the tutorial's hand-over to play, which starts
    // both: the tutorial's own flag is loaded at its start, after this one.
}

void UnitSpawner::OnDisable() {
    Save();
}

const Unit* UnitSpawner::EntryOf(mf::UnitType type) const {
    for (const Unit& u : unitManager_->units)
        if (u.unitType == type) return &u;
    return nullptr;
}

void UnitSpawner::GetValueForObject(BoardUnit* x) const {
    if (const Unit* u = x ? EntryOf(x->unitType) : nullptr) x->unitStats = u->stats;
}

BoardUnit* UnitSpawner::PlaceUnitObject(Tile* tile, const Template& item) {
    GameObject* o = scene().Instantiate(item, tile->gameObject());
    auto* unit = o->GetComponent<BoardUnit>();
    if (!unit) {
        scene().Destroy(o);
        return nullptr;
    }
    GetValueForObject(unit);
    unit->SetTile(tile);
    o->localPosition = Flat(unit->positionOnTile);
    return unit;
}

BoardUnit* UnitSpawner::MakeUnitAt(Tile* tile, const Template& item) {
    BoardUnit* unit = PlaceUnitObject(tile, item);
    if (!unit) return nullptr;
    GameObject* o = unit->gameObject();
    o->localScale = Flat(unit->scale);
    unit->unitSpawnerScript = this;
    unitsExist.emplace_back(unit);
    unit->CountEarning();
    return unit;
}

BoardUnit* UnitSpawner::CreateBox(Tile* tile, const Template& item) {
    if (!tile || !boxSprite.build) return nullptr;
    GameObject* box = scene().Instantiate(boxSprite, tile->gameObject());
    tile->SetReserved(true);
    const BoxParts* parts = box->GetComponent<BoxParts>();
    Box* property = parts ? parts->property.get() : nullptr;
    if (property) {
        box->localScale = Flat(property->scale);
        box->localPosition = Flat(property->positionOnTile);
    }
    BoardUnit* unit = PlaceUnitObject(tile, item);
    if (!unit) return nullptr;
    unit->gameObject()->localScale = {0, 0}; // grows out of the box when it opens
    if (property) {
        property->unitInThisBox = unit;
        Ref<BoardUnit> ref = unit;
        Ref<Component> self = this;
        property->onOpen = [ref, self] {
            if (!ref) return;
            ref->unitSpawnerScript = self;
            ref->scene().tweens.Scale(ref->gameObject(), Flat(ref->scale), 0.2f).SetEase(Ease::OutBack);
        };
    }
    unitsExist.emplace_back(unit);
    return unit;
}

BoardUnit* UnitSpawner::SpawnExistingItem(mf::UnitType type, int32_t tileIndex) {
    const Unit* entry = EntryOf(type);
    Tile* tile = TileUnlocker::Instance->GetTileWithIndex(tileIndex);
    // Only onto a free open tile: a stored entry never names another, a damaged one might.
    if (!entry || !entry->objectToSpawn || !tile || !tile->isVisible || !tile->IsFree()) return nullptr;
    return MakeUnitAt(tile, *entry->objectToSpawn);
}

void UnitSpawner::SpawnFreeItem(const Unit& un) {
    Tile* tile = TileFinder::Instance->GetRandomTile();
    if (tile && un.objectToSpawn) MakeUnitAt(tile, *un.objectToSpawn);
    SetButton();
}

void UnitSpawner::SpawnExtraItems(int32_t numberOfItems, const Template* item) {
    for (int32_t i = 0; i < numberOfItems; ++i) {
        Tile* tile = TileFinder::Instance->GetRandomTile();
        const Template* t = item ? item : RandomRecommendedUnit();
        if (!t) continue;
        if (tile)
            CreateBox(tile, *t);
        else
            bufferUnits_->units.push_back(t);
    }
}

void UnitSpawner::SpawnUnitOnClick(const Unit& un, UnitPurchase purchase) {
    if (OnScreenMessage::Instance->messageIsVisible) return;
    Tile* tile = TileFinder::Instance->GetRandomTile();
    if (!tile) {
        OnScreenMessage::Instance->NoMoreTiles();
        return;
    }
    if (!un.objectToSpawn) return;
    const float cost = UnitPrice::CostOf(un.stats->price);
    switch (purchase.payment) {
    case UnitPayment::Coins:
        if (!Coins::Instance->TrySpend(cost)) return;
        break;
    case UnitPayment::Diamonds:
        if (!Diamonds::Instance->TrySpend(purchase.diamondPrice)) return;
        break;
    case UnitPayment::Video:
    case UnitPayment::Free:
        break;
    }
    if (purchase.arrival == UnitArrival::InBox)
        CreateBox(tile, *un.objectToSpawn);
    else
        MakeUnitAt(tile, *un.objectToSpawn);
    // Only a coin purchase raises the price on the spawn button.
    if (purchase.payment == UnitPayment::Coins) {
        UnitPrice::IncreasePriceOfItem(un.stats->price);
        SetButton();
    }
    // Every purchase is saved at once: what the player paid for is never lost to a kill.
    SaveBeat::Instance->Beat("purchase");
}

const Unit* UnitSpawner::RecommendedUnit() const {
    if (unitManager_->units.empty()) return nullptr;
    const size_t i = std::min(size_t(std::max(0, unitController_->FindIndexOfRecommendedItem())),
                              unitManager_->units.size() - 1);
    return &unitManager_->units[i];
}

const Template* UnitSpawner::RandomRecommendedUnit() {
    if (unitManager_->units.empty()) return nullptr;
    const int i = unitController_->RandomRecommendedItem(scene().random);
    const size_t k = std::min(size_t(std::max(0, i)), unitManager_->units.size() - 1);
    return unitManager_->units[k].objectToSpawn;
}

void UnitSpawner::ShowOnButton(Button* button, const Unit& item, double price) {
    if (!button) return;
    const auto* parts = button->gameObject()->GetComponent<UnitBuyButtonParts>();
    if (!parts) return;
    if (Text* text = parts->price.get()) text->text = ToKMB(price);
    if (Image* image = parts->picture.get()) {
        image->sprite = item.sprite;
        image->color = Color::White();
    }
}

void UnitSpawner::SetButton() {
    const Unit* item = RecommendedUnit();
    Button* button = createButton.get();
    if (!item || !button) return;
    ShowOnButton(button, *item, double(UnitPrice::CostOf(item->stats->price)));
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([this, item] {
        SpawnUnitOnClick(*item, {UnitPayment::Coins, UnitArrival::OnTile});
    });
}

void UnitSpawner::StartSpawning() {
    if (spawningCubesAreActivated) return;
    spawningCubesAreActivated = true;
    StartRoutine(Spawn());
}

Routine UnitSpawner::Spawn() {
    auto paused = [] { return GamePause::Instance->pause; };
    while (true) {
        if (paused()) {
            spawningCubesAreActivated = false;
            co_return;
        }
        const float r = scene().random.Range(minimumInterval, maximumInterval);
        const float k = std::max(GameKernel::Instance->session.streetPace, 1.0f);
        float w = r / k / k;
        LogInfo("Next box in {:.1f} s (drawn {:.1f} s, street pace {})", w, r, k);
        while (w > 0.0f) {
            co_await Wait(0.1f);
            w -= 0.1f;
        }
        co_await WaitWhile(paused);
        co_await WaitWhile([] { return GameKernel::Guiding().Teaches(Guide::Lesson::Shop); });
        Tile* tile = TileFinder::Instance->GetRandomTile();
        const Template* item = RandomRecommendedUnit();
        if (!item) continue;
        if (tile)
            CreateBox(tile, *item);
        else if (bufferUnits_->units.empty())
            bufferUnits_->units.push_back(item);
    }
}

void UnitSpawner::Save() {
    if (!SceneController::SavingIsOn()) return;
    SaveExistingItems();
}

void UnitSpawner::SaveExistingItems() {
    if (!SceneController::SavingIsOn() || !TutorialFinished() || !Services::save) return;
    SaveStore& store = *Services::save;
    struct Entry {
        mf::UnitType type;
        int32_t tile;
        const GameObject* window;
    };
    std::vector<Entry> entries;
    // A merge under way is saved as its outcome, whatever moment of its animation this is: its
    // second unit goes before the merged one is made, and a save between must not lose either.
    const Merger* merger = Merger::Instance.get();
    for (auto& ref : unitsExist) {
        const BoardUnit* u = ref.get();
        if (!u || u->gameObject()->IsDestroyed() || (merger && merger->IsMerging(u))) continue;
        entries.push_back(
            {u->unitType, u->homeTile ? u->homeTile->GetTileIndex() : -1, u->houseWindow.get()});
    }
    if (merger)
        for (const Merger::InFlight& m : merger->mergesInFlight)
            if (m.target && m.next && m.next->objectToSpawn)
                entries.push_back({m.next->unitType, m.target->GetTileIndex(), nullptr});
    store.SaveInt(SaveKeys::UnitSpawnerUnitsCount, int32_t(entries.size()));
    for (size_t n = 0; n < entries.size(); ++n) {
        const Entry& e = entries[n];
        const auto i = int32_t(n);
        store.SaveString(SaveKeys::IndexedKey(SaveKeys::UnitSpawnerUnitType, i),
                         std::string(UnitTypeName(e.type)));
        store.SaveInt(SaveKeys::IndexedKey(SaveKeys::UnitTileNumber, i), e.tile);
        store.SaveBool(SaveKeys::IndexedKey(SaveKeys::UnitIsInHouse, i), e.window != nullptr);
        store.SaveInt(SaveKeys::IndexedKey(SaveKeys::UnitWindowIndex, i),
                      e.window ? e.window->SiblingIndex() : 0);
    }
}

void UnitSpawner::LoadExistingItems() {
    if (!Services::save) return;
    // Only a damaged store holds a bad entry: that unit is left out, the rest come back, and the
    // family's damage is one log line. The saver writes one entry per unit and a unit per tile, so
    // a count above the board's tiles is damaged too, and no more entries than tiles are read.
    SaveReader board("the board's units", "each damaged unit left out");
    SaveReader windows("the house's windows", "each of those units on its tile");
    const int32_t tiles = int32_t(TileUnlocker::Instance->tiles.size());
    const int32_t count =
        board.Int(SaveKeys::UnitSpawnerUnitsCount, 0, 0, tiles, SaveReader::OutOfRange::Clamp);
    for (int32_t i = 0; i < count; ++i) {
        // One account per entry: a wrong type is noted by the reader, anything else here.
        const size_t before = board.damagedCount();
        auto noted = [&] { return board.damagedCount() > before; };
        const std::string name = board.String(SaveKeys::IndexedKey(SaveKeys::UnitSpawnerUnitType, i), "");
        const auto type = ParseUnitType(name);
        if (noted()) continue;
        if (!type || *type == mf::UnitType::None) {
            board.Damaged(fmt::format("board unit {}: no such unit type '{}'", i, name));
            continue;
        }
        const std::string tileKey = SaveKeys::IndexedKey(SaveKeys::UnitTileNumber, i);
        const int32_t tileIndex =
            board.Int(tileKey, -1, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
        if (noted()) continue;
        if (!board.Has(tileKey)) {
            board.Damaged(fmt::format("board unit {}: no tile index", i));
            continue;
        }
        const std::string flagKey = SaveKeys::IndexedKey(SaveKeys::UnitIsInHouse, i);
        const bool inHouse = board.Bool(flagKey, false);
        if (noted()) continue;
        if (!board.Has(flagKey)) {
            board.Damaged(fmt::format("board unit {}: no house flag", i));
            continue;
        }
        BoardUnit* unit = SpawnExistingItem(*type, tileIndex);
        if (!unit) {
            board.Damaged(fmt::format("board unit {}: tile {} is not a free open tile", i, tileIndex));
            continue;
        }
        if (inHouse) PutBackInHouse(unit, i, windows);
    }
}

void UnitSpawner::PutBackInHouse(BoardUnit* unit, int32_t entry, SaveReader& windows) {
    HouseEntrance& house = GameKernel::House();
    // The house's windows are counted from the saved house level, loaded before this; a unit
    // saved in a window is only ever in one of that house, so any other index is damaged, and
    // so is a window a unit before it already took. Such a unit stays on its tile.
    const size_t before = windows.damagedCount();
    const int32_t window = windows.Int(SaveKeys::IndexedKey(SaveKeys::UnitWindowIndex, entry), -1, 0,
                                       std::numeric_limits<int32_t>::max());
    if (windows.damagedCount() > before) return;
    if (window < 0) {
        windows.Damaged(fmt::format("board unit {}: no window index", entry));
        return;
    }
    if (!house.PutBackIntoWindow(unit->gameObject(), window))
        windows.Damaged(fmt::format("board unit {}: window {} is not a free window of house {}", entry,
                                    window, house.Level()));
}
} // namespace mf
