/*
 * Lists the open tiles and picks free ones from that list; it must be rebuilt whenever a tile's
 * isVisible changes.
 */
#include "board/TileFinder.h"

#include "board/Tile.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace mf {
void TileFinder::Awake() {
    Instance.Publish(this);
}

void TileFinder::AddTilesToList() {
    tiles.clear();
    for (GameObject* child : gameObject()->children())
        if (auto* tile = child->GetComponent<Tile>(); tile && tile->isVisible) tiles.emplace_back(tile);
}

// Free tiles are gathered first, so one draw settles it and each has its own place in the range.
Tile* TileFinder::GetRandomTile() {
    std::vector<Tile*> free;
    for (auto& t : tiles)
        if (t && t->IsFree()) free.push_back(t.get());
    if (free.empty()) return nullptr;
    return free[size_t(scene().random.Range(0, int(free.size())))];
}

bool TileFinder::HasFreeTile() const {
    for (auto& t : tiles)
        if (t && t->IsFree()) return true;
    return false;
}

void TileFinder::ResetTile(Tile* tile) {
    if (tile) tile->ClearUnitType();
}

// Prefers the first tile; if that is taken, the answer is the fifth, or null with fewer than five
// open.
Tile* TileFinder::GetTileForTutorial() {
    if (tiles.empty()) return nullptr;
    if (tiles[0] && tiles[0]->IsFree()) return tiles[0].get();
    return tiles.size() > 4 ? tiles[4].get() : nullptr;
}
} // namespace mf
