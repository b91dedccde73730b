/*
 * Opens the board's tiles in child order and keeps their number in the save store. availableTiles
 * is both the count of open tiles and the index of the next locked one: with 5 open, tiles 0 to 4
 * are in play and tile 5 shows the lock. After tiles open, TileFinder's list is rebuilt so that
 * they can be drawn.
 */
#include "board/TileUnlocker.h"

#include "board/Tile.h"
#include "board/TileFinder.h"
#include "platform/Services.h"
#include "platform/core/GameObject.h"
#include "platform/storage/SaveStore.h"
#include "state/SaveBeat.h"
#include "state/SaveKeys.h"
#include "state/SaveReader.h"
#include "state/SceneController.h"

#include <limits>

namespace mf {
void TileUnlocker::Awake() {
    Instance.Publish(this);
    FindAllTiles();
}

void TileUnlocker::Start() {
    // The count comes first: the opening of tiles and the choice of the locked one both read it.
    FindAvailableTiles(availableTiles);
    SaveBeat::Instance->saving.Subscribe(this, [this] { Save(); });
    SetVisibleTiles();
    if (availableTiles < numberOfTiles) ShowUnlockedTile();
}

void TileUnlocker::OnDisable() {
    Save();
}

void TileUnlocker::FindAllTiles() {
    if (!tilesRoot) return;
    for (GameObject* child : tilesRoot->children())
        if (auto* tile = child->GetComponent<Tile>()) tiles.emplace_back(tile);
}

// On a board of 13 tiles, a stored 0 opens 5, 9 opens 9 and 40 opens 13.
void TileUnlocker::FindAvailableTiles(int32_t& number) {
    // A damaged store cannot open more tiles than the board has; fewer than the minimum is what
    // a new player's store says, and opens the minimum.
    const int32_t stored = SaveReader("the open tiles")
                               .Int(SaveKeys::NumberOfAvailableTiles, 0, std::numeric_limits<int32_t>::min(),
                                    int32_t(tiles.size()), SaveReader::OutOfRange::Clamp);
    number = AvailableTilesFromStored(stored);
    // Needed after the clamp above because the minimum may have raised the number past a board
    // with fewer than 5 tiles.
    if (number > int32_t(tiles.size())) number = int32_t(tiles.size());
}

void TileUnlocker::SetVisibleTiles() {
    for (int32_t i = 0; i < availableTiles && i < int32_t(tiles.size()); ++i)
        if (tiles[size_t(i)]) tiles[size_t(i)]->SetTileActive(true, true);
    TileFinder::Instance->AddTilesToList();
}

void TileUnlocker::ShowUnlockedTile() {
    Tile* tile = GetTileWithIndex(availableTiles);
    if (!tile) return;
    // Active but not visible: the tile is shown under its lock, yet stays off TileFinder's list.
    tile->SetTileActive(true, false);
    tile->gameObject()->tag = "LockTile";
    if (GameObject* lock = tile->lock.get()) lock->SetActive(true);
}

void TileUnlocker::UnlockTile() {
    if (availableTiles >= numberOfTiles) return;
    if (Tile* tile = GetTileWithIndex(availableTiles)) {
        tile->gameObject()->tag = "Tile";
        tile->isVisible = true;
        if (GameObject* lock = tile->lock.get()) lock->SetActive(false);
        tile->TileAnimation();
    }
    // Raised only after the old index has been used to unlock its tile; ShowUnlockedTile then
    // locks the one after it.
    ++availableTiles;
    if (availableTiles < numberOfTiles) ShowUnlockedTile();
    TileFinder::Instance->AddTilesToList();
}

Tile* TileUnlocker::GetTileWithIndex(int index) {
    if (index < 0 || index >= int(tiles.size())) return nullptr;
    return tiles[size_t(index)].get();
}

void TileUnlocker::Save() {
    if (!SceneController::SavingIsOn() || !Services::save) return;
    Services::save->SaveInt(SaveKeys::NumberOfAvailableTiles, availableTiles);
}
} // namespace mf
