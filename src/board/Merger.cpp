#include "board/Merger.h"

#include "board/BoardUnit.h"
#include "board/Tile.h"
#include "board/TileFinder.h"
#include "board/UnitCatalog.h"
#include "board/UnitSpawner.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/audio/AudioManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/SpriteRenderer.h"
#include "state/GameKernel.h"

namespace mf {
namespace {
constexpr float MoveSeconds = 0.2f;

void PlaySFX(const char* name) {
    Services::audio->PlaySFX(name);
}
} // namespace

Merger::Merger() : _tileManager(TileFinder::Instance), _unitManager(UnitCatalog::Instance) {}

void Merger::Awake() {
    Instance.Publish(this);
}

void Merger::Merge(BoardUnit* unit) {
    if (!_unit) {
        _unit = unit;
        return;
    }
    if (_unit.get() == unit) {
        _unit = nullptr;
        return;
    }
    BoardUnit* first = _unit.get();
    if (first->UnitType == unit->UnitType)
        Merge(first, unit);
    else
        SwitchPlaces(first, unit);
}

void Merger::Merge(BoardUnit* first, BoardUnit* second) {
    PlaySFX("Selection");
    PlaySFX("Pop_A");
    const Unit* next = _unitManager->GetNextUnit(first->UnitType);
    if (!next) {
        SwitchPlaces(first, second);
        return;
    }
    Ref<BoardUnit> a = first, b = second;
    MergesInFlight.push_back({a, b, second->Tile, next});
    scene()
        .tweens.Move(first->gameObject(), second->gameObject()->position(), MoveSeconds)
        .OnComplete([this, a, b, next] { Arrived(a, b, next); })
        .SetOwner(this);
}

bool Merger::IsMerging(const BoardUnit* unit) const {
    for (const InFlight& m : MergesInFlight)
        if (m.first.get() == unit || m.second.get() == unit) return true;
    return false;
}

void Merger::Arrived(Ref<BoardUnit> first, Ref<BoardUnit> second, const Unit* next) {
    if (!first || !second) {
        // Called off: whichever unit is left is saved as itself again.
        std::erase_if(MergesInFlight,
                      [&](const InFlight& m) { return m.first == first && m.second == second; });
        _unit = nullptr;
        GameKernel::Instance->session.unitIsMoving = false;
        return;
    }
    Ref<Tile> target = second->Tile;
    if (Tile* own = first->Tile.get()) own->LetGoOfUnit();
    scene().Destroy(second->gameObject());
    GameObject* o = first->gameObject();
    if (GameObject* glow = first->glow.get()) glow->SetActive(true);
    scene().tweens.ColorTo(o, {1, 1, 1, 0}, SpeedAnimation);
    scene()
        .tweens.Scale(o, o->localScale + o->localScale / 100.0f * 40.0f, SpeedAnimation)
        .OnComplete([this, first, target, next] { Grown(first, target, next); })
        .SetOwner(this);
}

void Merger::Grown(Ref<BoardUnit> first, Ref<Tile> target, const Unit* next) {
    if (first) _tileManager->ResetTile(first->Tile.get());
    BoardUnit* made = nullptr;
    if (next && next->ObjectToSpawn && target) {
        made = UnitSpawner::Instance->MakeUnitAt(target.get(), *next->ObjectToSpawn);
        if (made) {
            GameObject* o = made->gameObject();
            // It fades in out of the glow and shrinks to its resting size.
            if (auto* sprite = o->GetComponent<SpriteRenderer>()) sprite->color = {1, 1, 1, 0};
            GameObject* glow = made->glow.get();
            if (glow) glow->SetActive(true);
            Ref<GameObject> glowRef = glow;
            scene().tweens.ColorTo(o, {1, 1, 1, 1}, SpeedAnimation).OnComplete([glowRef] {
                if (!glowRef) return;
                glowRef->SetActive(false);
                if (auto* g = glowRef->GetComponent<SpriteRenderer>()) g->color = {1, 1, 1, 1};
            });
            const Vec2 rest = Flat(made->Scale);
            o->localScale = rest * 1.4f;
            scene().tweens.Scale(o, rest, SpeedAnimation).OnComplete([glowRef] {
                if (glowRef)
                    if (auto* g = glowRef->GetComponent<SpriteRenderer>()) g->color = {1, 1, 1, 1};
            });
        }
    }
    if (first) scene().Destroy(first->gameObject());
    // The merged unit is on the board's list now (or the merge made nothing): the saver writes
    // what is there.
    std::erase_if(MergesInFlight, [&](const InFlight& m) { return m.first == first && m.target == target; });
    _unit = nullptr;
    GameKernel::Instance->session.unitIsMoving = false;
    if (made) GameKernel::Instance->events.unitMerged.Invoke(made->gameObject());
}

void Merger::SwitchCoordinates(BoardUnit* first, BoardUnit* second) {
    Tile* firstTile = first->Tile.get();
    Tile* secondTile = second->Tile.get();
    if (!firstTile || !secondTile) return;
    first->SetTile(secondTile);
    first->gameObject()->SetParent(secondTile->gameObject(), true);
    second->SetTile(firstTile);
    second->gameObject()->SetParent(firstTile->gameObject(), true);
    firstTile->SetReserved(false);
}

void Merger::SwitchPlaces(BoardUnit* first, BoardUnit* second) {
    LogInfo("Units {} and {} switch tiles", first->gameObject()->name, second->gameObject()->name);
    SwitchCoordinates(first, second);
    scene().tweens.LocalMove(first->gameObject(), Flat(first->PositionOnTile), MoveSeconds);
    scene()
        .tweens.LocalMove(second->gameObject(), Flat(second->PositionOnTile), MoveSeconds)
        .OnComplete([this] {
            _unit = nullptr;
            GameKernel::Instance->session.unitIsMoving = false;
        })
        .SetOwner(this);
}
} // namespace mf
