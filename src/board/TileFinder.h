#pragma once
// Sits on the tile container: the open tiles in child order, and which of them is free.
#include "platform/core/Component.h"
#include "platform/core/Published.h"
#include "platform/core/Ref.h"

#include <vector>

namespace mf {
class Tile;

class TileFinder : public Component {
  public:
    static inline Published<TileFinder> Instance{"TileFinder"};

    std::vector<Ref<Tile>> tiles;

    void AddTilesToList();
    // A free open tile drawn with the scene's random generator, or null on a full board.
    Tile* GetRandomTile();
    bool HasFreeTile() const;
    void ResetTile(Tile* tile);
    Tile* GetTileForTutorial();

    void Awake() override;
};
} // namespace mf
