#pragma once
// The house as the board sees it: the board hands it a unit dropped on it, or one the save left in
// a window, and the house answers whether a window took it. The house (the fight's) registers
// itself with the kernel; with none in the scene, no window takes a unit and the unit stays on
// its tile.
#include <cstdint>

namespace mf {
class GameObject;

class HouseEntrance {
  public:
    virtual ~HouseEntrance() = default;
    // A board unit's object dropped on the house: a free window takes it (its flight there
    // starts). False when every window is taken.
    virtual bool TakeUnit(GameObject* /*unit*/) { return false; }
    // A unit saved in window `window` of the saved house goes straight back in, as a drop leaves
    // it. False when that window is not a free window of this house.
    virtual bool PutBackIntoWindow(GameObject* /*unit*/, int32_t /*window*/) { return false; }
    // The house's level (1 for the first), for the log.
    virtual int32_t Level() const { return 0; }
};
} // namespace mf
