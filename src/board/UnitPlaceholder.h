#pragma once
// The half-transparent placeholder a picked-up unit leaves on its tile. It keeps the tile
// reserved while it stands there, frees it again when it goes away, drives the shooting bar on
// the tile while its unit fights in a window, and brings the unit back from the house.
#include "board/UnitType.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace mf {
class Tile;
class BoardUnit;

class UnitPlaceholder : public Component {
  public:
    mf::UnitType type = mf::UnitType::None;
    Ref<BoardUnit> parent;
    // The tile it was made on, for when its unit is already gone.
    Ref<mf::Tile> tile;
    float timeForShooting = 1.0f;
    // Set by the shooter at each shot: the bar starts a new cycle.
    bool barReset = true;
    Ref<mf::Tile> tileScript;

    // Brings the unit back from its window onto the placeholder, in time seconds. Asked while
    // the unit is still flying in, the recall waits until it has arrived.
    void CallUnitBack(float time);
    bool Recalling() const { return recalling_; }

    void Start() override;
    void OnDestroy() override;

  private:
    Routine ShootingBar();
    Routine RecallWhenInWindow(float time);
    void Recall(float time);
    // Back on its tile: the house hears it (and frees the window) before the unit lets go of it.
    void FinishRecall();
    bool recalling_ = false;
};
} // namespace mf
