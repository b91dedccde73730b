#pragma once
// Two units dropped onto each other: of one level they melt into one unit of the next level on
// the target's tile, with a grow-and-flash and experience for the player; of different levels
// (or both of the last level) they trade tiles. Input waits until the animation is over.
#include "board/TileFinder.h"
#include "board/UnitCatalog.h"
#include "platform/core/Component.h"
#include "platform/core/Published.h"
#include "platform/core/Ref.h"

#include <vector>

namespace mf {
class Tile;
class TileFinder;
class UnitCatalog;
class BoardUnit;
struct Unit;

class Merger : public Component {
  public:
    static inline Published<Merger> Instance{"Merger"};

    // The slots themselves, not what they held at set-up: the order managers set up in never matters.
    const Published<TileFinder>& tileManager;
    const Published<UnitCatalog>& unitManager;
    Ref<BoardUnit> waitingUnit; // the first of a pair, waiting for its partner
    float speedAnimation = 0.1f;

    // A merge from its start until the merged unit is made. The board's saver writes the merged
    // unit in place of the two, so a save at any moment of the animation holds either both units
    // (before it) or the merged one, never one of the two alone.
    struct InFlight {
        Ref<BoardUnit> first;
        Ref<BoardUnit> second;
        Ref<mf::Tile> target;
        const mf::Unit* next = nullptr;
    };
    std::vector<InFlight> mergesInFlight;
    bool IsMerging(const BoardUnit* unit) const;

    // Collects the pair: the first call stores the unit, the second acts on both.
    void Merge(BoardUnit* unit);
    void Merge(BoardUnit* first, BoardUnit* second);
    void SwitchPlaces(BoardUnit* first, BoardUnit* second);
    void SwitchCoordinates(BoardUnit* first, BoardUnit* second);

    Merger();
    void Awake() override;

  private:
    void Arrived(Ref<BoardUnit> first, Ref<BoardUnit> second, const Unit* next);
    void Grown(Ref<BoardUnit> first, Ref<Tile> target, const Unit* next);
};
} // namespace mf
