#pragma once
// The house on the left of the street and its windows. A unit dragged onto the house flies into
// a free window, chosen at random, and its shooter fights from there; its placeholder keeps its
// tile. The house has four levels; each further one has more windows.
#include "platform/core/Component.h"
#include "platform/core/Published.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "state/HouseEntrance.h"

#include <cstdint>
#include <string>
#include <vector>

namespace mf {
class BoardUnit;

// One level of the house as the builder made it: the house, its windows' holder and the windows
// in window order (each with a HouseWindow).
struct HouseLevel {
    Ref<GameObject> house;
    Ref<GameObject> windows;
    std::vector<Ref<GameObject>> window;
};

// The white flash of a house change: the flash, and the picture shown once it has faded.
struct HouseFlashParts {
    Ref<GameObject> white;
    Ref<GameObject> picture;
};

class House : public Component, public HouseEntrance {
  public:
    static inline Published<House> Instance{"House"};
    static constexpr int32_t HighestHouse = 4;
    static constexpr float FlySeconds = 0.5f;
    static constexpr float ShrinkSeconds = 0.4f;
    // The white flash of a house change: up, then down.
    static constexpr float FlashUpSeconds = 0.6f;
    static constexpr float FlashDownSeconds = 0.3f;

    // The windows of the current house, in window order (a window's place here is its index).
    std::vector<Ref<GameObject>> fieldsForUnits;
    Template lockWindow;
    Ref<GameObject> windows;
    int32_t numberOfFields = 0;
    // Current house level, 1 to 4.
    int32_t houseNumber = 1;
    Ref<GameObject> houseObject;
    // The houses in level order.
    std::vector<HouseLevel> houseLevels;
    Ref<GameObject> flashWhite;
    HouseFlashParts flash;
    std::vector<std::string> houses;

    // True when the unit was taken into a free window; false when the house has none.
    bool FindSlotForUnit(BoardUnit* unit);
    // A unit restored from the save goes straight back into the window it stood in, left as a
    // drop leaves it: its placeholder on its tile, the bar running, its shooter in the window.
    // False, changing nothing, when this house has no such window or it is locked or taken.
    bool PutBackIntoWindow(BoardUnit* unit, int32_t window);
    // The board's way in (see HouseEntrance).
    bool TakeUnit(GameObject* unit) override;
    bool PutBackIntoWindow(GameObject* unit, int32_t window) override;
    int32_t Level() const override { return houseNumber; }
    void NextHouse();
    // The picture of the current house; empty outside the list.
    std::string GetPicture() const;
    void Initialize();
    void Load();
    void Save();
    // Every shooter in a window starts firing again (after a pause).
    void StartShootingAll();

    void Awake() override;
    void Start() override;
    void OnDisable() override;

  private:
    void ChangeHouse();
    void InWindow(const Ref<BoardUnit>& unit, const Ref<GameObject>& window);
    // After the flash, the player is told why the windows are empty: a message, then the hand from
    // a unit that came back to the new house.
    Routine TellUnitsCameBack(std::vector<Ref<GameObject>> units);
};
} // namespace mf
