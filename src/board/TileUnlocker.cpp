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
    FindAvailableTiles(AvailableTiles);
    SaveBeat::Instance->saving.Subscribe(this, [this] { Save(); });
    SetVisibleTiles();
    if (AvailableTiles < numberOfTiles) ShowUnlockedTile();
}

void TileUnlocker::OnDisable() {
    Save();
}

void TileUnlocker::FindAllTiles() {
    if (!tilesRoot) return;
    for (GameObject* child : tilesRoot->children())
        if (auto* tile = child->GetComponent<Tile>()) Tiles.emplace_back(tile);
}

void TileUnlocker::FindAvailableTiles(int32_t& number) {
    // A damaged store cannot open more tiles than the board has; fewer than the minimum is what
    // a new player's store says, and opens the minimum.
    const int32_t stored = SaveReader("the open tiles")
                               .Int(SaveKeys::NumberOfAvailableTiles, 0, std::numeric_limits<int32_t>::min(),
                                    int32_t(Tiles.size()), SaveReader::OutOfRange::Clamp);
    number = AvailableTilesFromStored(stored);
    if (number > int32_t(Tiles.size())) number = int32_t(Tiles.size());
}

void TileUnlocker::SetVisibleTiles() {
    for (int32_t i = 0; i < AvailableTiles && i < int32_t(Tiles.size()); ++i)
        if (Tiles[size_t(i)]) Tiles[size_t(i)]->SetTileActive(true, true);
    TileFinder::Instance->AddTilesToList();
}

void TileUnlocker::ShowUnlockedTile() {
    Tile* tile = GetTileWithIndex(AvailableTiles);
    if (!tile) return;
    tile->SetTileActive(true, false);
    tile->gameObject()->tag = "LockTile";
    if (GameObject* lock = tile->lock.get()) lock->SetActive(true);
}

void TileUnlocker::UnlockTile() {
    if (AvailableTiles >= numberOfTiles) return;
    if (Tile* tile = GetTileWithIndex(AvailableTiles)) {
        tile->gameObject()->tag = "Tile";
        tile->Visible = true;
        if (GameObject* lock = tile->lock.get()) lock->SetActive(false);
        tile->TileAnimation();
    }
    ++AvailableTiles;
    if (AvailableTiles < numberOfTiles) ShowUnlockedTile();
    TileFinder::Instance->AddTilesToList();
}

Tile* TileUnlocker::GetTileWithIndex(int index) {
    if (index < 0 || index >= int(Tiles.size())) return nullptr;
    return Tiles[size_t(index)].get();
}

void TileUnlocker::Save() {
    if (!SceneController::SavingIsOn() || !Services::save) return;
    Services::save->SaveInt(SaveKeys::NumberOfAvailableTiles, AvailableTiles);
}
} // namespace mf
