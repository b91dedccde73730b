/*
 * Keeps a tile's unit and level in step and plays its appearing animation.
 */
#include "board/Tile.h"

#include "board/BoardUnit.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace mf {
// The level is copied from the unit at this moment; null frees the tile.
void Tile::SetUnitType(BoardUnit* unit) {
    unitOnTile = unit;
    unitType = unit ? unit->unitType : mf::UnitType::None;
}

void Tile::ResetUnitType() {
    unitType = mf::UnitType::None;
    unitOnTile = nullptr;
    TurnBackButton(false);
}

void Tile::TurnBackButton(bool x) {
    GameObject* marker = backMarker.get();
    if (marker && marker->activeSelf() != x) marker->SetActive(x);
}

// The two flags are separate because a locked tile is active but not visible, which keeps it off
// TileFinder's list.
void Tile::SetTileActive(bool active, bool visible) {
    isVisible = visible;
    gameObject()->SetActive(active);
    TileAnimation();
}

int Tile::GetTileIndex() const {
    return gameObject()->SiblingIndex();
}

void Tile::TileAnimation() {
    GameObject* o = gameObject();
    o->localScale = {0.85f, 0.85f};
    scene().tweens.Scale(o, {1.0f, 1.0f}, 0.25f).SetEase(Ease::OutBack);
}
} // namespace mf
