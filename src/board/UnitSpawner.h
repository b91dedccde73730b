#pragma once
// How units reach the board: free boxes every few seconds, the buy button (the recommended
// unit at once, for coins, 15 % dearer each time), and boxes handed out by the shop, the wheel
// and the tutorial. Keeps the list of every unit object on the board and writes it to the
// save store and reads it back at start.
#include "board/BufferUnits.h"
#include "board/UnitController.h"
#include "board/UnitManager.h"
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
class BufferUnits;
class Tile;
class UnitController;
class UnitManager;
class UnitScript;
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

    float MinimumInterval = 10.0f;
    float MaximumInterval = 20.0f;
    Ref<Button> CreateButton; // carries its UnitBuyButtonParts
    Template BoxSprite;
    std::vector<Ref<UnitScript>> UnitsExist;
    bool SpawningCubesAreActivated = false;

    // Nothing while a message shows; the no-more-tiles message on a full board; the wallet's
    // not-enough message when it cannot pay. A purchase is saved at once.
    void SpawnUnitOnClick(const Unit& un, UnitPurchase purchase);
    // item null: a random recommended unit for each box.
    void SpawnExtraItems(int32_t NumberOfItems, const Template* item);
    void SpawnFreeItem(const Unit& un);
    UnitScript* CreateBox(Tile* tile, const Template& item);
    // Null unless the tile index names a free open tile.
    UnitScript* SpawnExistingItem(mf::UnitType type, int32_t tileIndex);
    const Unit* RecomendedUnit() const;
    const Template* RandomRecomendedUnit();
    void GetValueForObject(UnitScript* x) const;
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
    UnitScript* MakeUnitAt(Tile* tile, const Template& item);

  private:
    Routine Spawn();
    // The unit object of a template on a tile, with its level's stats; null (and nothing left
    // behind) when the template makes no unit.
    UnitScript* PlaceUnitObject(Tile* tile, const Template& item);
    const Unit* EntryOf(mf::UnitType type) const;
    // A restored unit whose entry says it stood in a window goes back into that window.
    void PutBackInHouse(UnitScript* unit, int32_t entry, SaveReader& windows);
    // The slots themselves, not what they held at set-up: the order managers set up in never matters.
    const Published<UnitManager>& _unitManager;
    const Published<UnitController>& _unitController;
    const Published<BufferUnits>& _bufferUnits;
};
} // namespace mf
