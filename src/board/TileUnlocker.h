#pragma once
// The board's tiles: finds them under the container, opens the first ones at start, shows the
// next one locked, unlocks one at a time, and keeps the number of open tiles in the save store.
#include "platform/core/Component.h"
#include "platform/core/Published.h"
#include "platform/core/Ref.h"

#include <cstdint>
#include <vector>

namespace mf {
class Tile;

class TileUnlocker : public Component {
  public:
    static inline Published<TileUnlocker> Instance{"TileUnlocker"};
    // Fewer open tiles than this never happens, whatever the store says.
    static constexpr int32_t MinimumAvailableTiles = 5;

    Ref<GameObject> tilesRoot;
    std::vector<Ref<Tile>> tiles;
    int32_t availableTiles = MinimumAvailableTiles;
    int32_t numberOfTiles = 13;

    // A stored count below the minimum (or none: 0) opens the minimum.
    static int32_t AvailableTilesFromStored(int32_t stored) {
        return stored > MinimumAvailableTiles ? stored : MinimumAvailableTiles;
    }

    void FindAllTiles();
    void FindAvailableTiles(int32_t& number);
    void SetVisibleTiles();
    void ShowUnlockedTile();
    void UnlockTile();
    Tile* GetTileWithIndex(int index);
    void Save();

    void Awake() override;
    void Start() override;
    void OnDisable() override;
};
} // namespace mf
