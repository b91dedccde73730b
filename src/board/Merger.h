#pragma once
// Two units dropped onto each other: of one level they melt into one unit of the next level on
// the target's tile, with a grow-and-flash and experience for the player; of different levels
// (or both of the last level) they trade tiles. Input waits until the animation is over.
#include "board/TileManager.h"
#include "board/UnitManager.h"
#include "platform/core/Component.h"
#include "platform/core/Published.h"
#include "platform/core/Ref.h"

#include <vector>

namespace mf {
class Tile;
class TileManager;
class UnitManager;
class UnitScript;
struct Unit;

class Merger : public Component {
  public:
    static inline Published<Merger> Instance{"Merger"};

    // The slots themselves, not what they held at set-up: the order managers set up in never matters.
    const Published<TileManager>& _tileManager;
    const Published<UnitManager>& _unitManager;
    Ref<UnitScript> _unit; // the first of a pair, waiting for its partner
    float SpeedAnimation = 0.1f;

    // A merge from its start until the merged unit is made. The board's saver writes the merged
    // unit in place of the two, so a save at any moment of the animation holds either both units
    // (before it) or the merged one, never one of the two alone.
    struct InFlight {
        Ref<UnitScript> first;
        Ref<UnitScript> second;
        Ref<mf::Tile> target;
        const mf::Unit* next = nullptr;
    };
    std::vector<InFlight> MergesInFlight;
    bool IsMerging(const UnitScript* unit) const;

    // Collects the pair: the first call stores the unit, the second acts on both.
    void Merge(UnitScript* unit);
    void Merge(UnitScript* first, UnitScript* second);
    void SwitchPlaces(UnitScript* first, UnitScript* second);
    void SwitchCoordinates(UnitScript* first, UnitScript* second);

    Merger();
    void Awake() override;

  private:
    void Arrived(Ref<UnitScript> first, Ref<UnitScript> second, const Unit* next);
    void Grown(Ref<UnitScript> first, Ref<Tile> target, const Unit* next);
};
} // namespace mf
