#include "board/Tile.h"

#include "board/BoardUnit.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace mf {
void Tile::SetUnitType(BoardUnit* unit) {
    Unit = unit;
    UnitType = unit ? unit->UnitType : mf::UnitType::None;
}

void Tile::ResetUnitType() {
    UnitType = mf::UnitType::None;
    Unit = nullptr;
    TurnBackButton(false);
}

void Tile::TurnBackButton(bool x) {
    GameObject* marker = backMarker.get();
    if (marker && marker->activeSelf() != x) marker->SetActive(x);
}

void Tile::SetTileActive(bool active, bool visible) {
    Visible = visible;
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
