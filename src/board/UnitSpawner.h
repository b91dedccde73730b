#pragma once
// How units reach the board: free boxes every few seconds, the buy button (the recommended
// unit at once, for coins, 15 % dearer each time), and boxes handed out by the shop, the wheel
// and the tutorial. Keeps the list of every unit object on the board and writes it to the
// save store and reads it back at start.
#include "board/BoxQueue.h"
#include "board/ReachedLevel.h"
#include "board/UnitCatalog.h"
#include "board/UnitType.h"
#include "platform/core/Component.h"
#include "platform/core/Published.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"

#include <cstdint>
#include <vector>

namespace mf {
class Button;
class SaveReader;
class BoxQueue;
class Tile;
class ReachedLevel;
class UnitCatalog;
class BoardUnit;
struct Unit;
class Image;
class Text;

// On a button that buys a unit, handed by its builder: the price label and the unit's picture.
struct UnitBuyButtonParts : Component {
    Ref<Text> price;
    Ref<Image> picture;
};

// How a unit bought on the board is paid for, and how it arrives there.
enum class UnitPayment {
    Coins,    // its price on the spawn button, which then grows
    Diamonds, // UnitPurchase::diamondPrice
    Video,    // a rewarded video watched to its end
    Free,
};
enum class UnitArrival { OnTile, InBox };

struct UnitPurchase {
    UnitPayment payment = UnitPayment::Coins;
    UnitArrival arrival = UnitArrival::OnTile;
    int32_t diamondPrice = 0;
};

class UnitSpawner : public Component {
  public:
    static inline Published<UnitSpawner> Instance{"UnitSpawner"};

    float minimumInterval = 10.0f;
    float maximumInterval = 20.0f;
    Ref<Button> createButton; // carries its UnitBuyButtonParts
    Template boxSprite;
    std::vector<Ref<BoardUnit>> unitsExist;
    bool spawningCubesAreActivated = false;

    // Nothing while a message shows; the no-more-tiles message on a full board; the wallet's
    // not-enough message when it cannot pay. A purchase is saved at once.
    void SpawnUnitOnClick(const Unit& un, UnitPurchase purchase);
    // item null: a random recommended unit for each box.
    void SpawnExtraItems(int32_t numberOfItems, const Template* item);
    void SpawnFreeItem(const Unit& un);
    BoardUnit* CreateBox(Tile* tile, const Template& item);
    // Null unless the tile index names a free open tile.
    BoardUnit* SpawnExistingItem(mf::UnitType type, int32_t tileIndex);
    const Unit* RecommendedUnit() const;
    const Template* RandomRecommendedUnit();
    void GetValueForObject(BoardUnit* x) const;
    void SetButton();
    // A buy button's face: the unit's picture and the price (short form), on its UnitBuyButtonParts.
    static void ShowOnButton(Button* button, const Unit& item, double price);
    void StartSpawning();
    void Save();
    void SaveExistingItems();
    void LoadExistingItems();

    UnitSpawner();
    void Awake() override;
    void Start() override;
    void OnDisable() override;

    // A unit made at once on the tile: full size, on the board's list, counted in the earning.
    // Null (and nothing left behind) when the template makes no unit.
    BoardUnit* MakeUnitAt(Tile* tile, const Template& item);

  private:
    Routine Spawn();
    // The unit object of a template on a tile, with its level's stats; null (and nothing left
    // behind) when the template makes no unit.
    BoardUnit* PlaceUnitObject(Tile* tile, const Template& item);
    const Unit* EntryOf(mf::UnitType type) const;
    // A restored unit whose entry says it stood in a window goes back into that window.
    void PutBackInHouse(BoardUnit* unit, int32_t entry, SaveReader& windows);
    // The slots themselves, not what they held at set-up: the order managers set up in never matters.
    const Published<UnitCatalog>& unitManager_;
    const Published<ReachedLevel>& unitController_;
    const Published<BoxQueue>& bufferUnits_;
};
} // namespace mf
