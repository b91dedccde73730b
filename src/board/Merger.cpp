/*
 * Turns a pair of units into one unit of the next level, or has them trade tiles. Units come in
 * one at a time through waitingUnit, and their unitType decides which of the two happens. A merge
 * then runs through tween callbacks: the 0.2 second move ends in Arrived, and the growth that
 * starts there ends in Grown, which makes the new unit. Its entry in mergesInFlight lives from the
 * start of the move until Grown, or an Arrived that finds a unit gone, removes it. A finished
 * merge and a finished swap both clear waitingUnit and the session's unitIsMoving.
 */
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

Merger::Merger() : tileManager(TileFinder::Instance), unitManager(UnitCatalog::Instance) {}

void Merger::Awake() {
    Instance.Publish(this);
}

void Merger::Merge(BoardUnit* unit) {
    if (!waitingUnit) {
        waitingUnit = unit;
        return;
    }
    // The same unit handed in twice cancels the pair, so a unit can't merge with itself.
    if (waitingUnit.get() == unit) {
        waitingUnit = nullptr;
        return;
    }
    BoardUnit* first = waitingUnit.get();
    if (first->unitType == unit->unitType)
        Merge(first, unit);
    else
        SwitchPlaces(first, unit);
}

void Merger::Merge(BoardUnit* first, BoardUnit* second) {
    PlaySFX("Selection");
    PlaySFX("Pop_A");
    // GetNextUnit does more than look up: it may raise the session's reached level and show the
    // new level's panel, so both happen as the move starts, before the merged unit exists.
    const Unit* next = unitManager->GetNextUnit(first->unitType);
    if (!next) {
        SwitchPlaces(first, second);
        return;
    }
    // The callback holds Refs, not the raw pointers, because either unit may be gone by the time
    // the move ends.
    Ref<BoardUnit> a = first, b = second;
    mergesInFlight.push_back({a, b, second->homeTile, next});
    scene()
        .tweens.Move(first->gameObject(), second->gameObject()->position(), MoveSeconds)
        .OnComplete([this, a, b, next] { Arrived(a, b, next); })
        .SetOwner(this);
}

bool Merger::IsMerging(const BoardUnit* unit) const {
    for (const InFlight& m : mergesInFlight)
        if (m.first.get() == unit || m.second.get() == unit) return true;
    return false;
}

void Merger::Arrived(Ref<BoardUnit> first, Ref<BoardUnit> second, const Unit* next) {
    if (!first || !second) {
        // Called off: whichever unit is left is saved as itself again.
        std::erase_if(mergesInFlight,
                      [&](const InFlight& m) { return m.first == first && m.second == second; });
        waitingUnit = nullptr;
        GameKernel::Instance->session.unitIsMoving = false;
        return;
    }
    // The target is copied out while the second unit is still there to ask; from here on the tile
    // alone says where the merged unit goes.
    Ref<Tile> target = second->homeTile;
    if (Tile* own = first->homeTile.get()) own->LetGoOfUnit();
    scene().Destroy(second->gameObject());
    GameObject* o = first->gameObject();
    if (GameObject* glow = first->glow.get()) glow->SetActive(true);
    scene().tweens.ColorTo(o, {1, 1, 1, 0}, speedAnimation);
    // The unit grows by 40 percent, from scale 1 to 1.4 for instance, while it fades out; Grown
    // starts the new unit at 1.4 times its own resting scale, so the change of unit is hidden in
    // the flash.
    scene()
        .tweens.Scale(o, o->localScale + o->localScale / 100.0f * 40.0f, speedAnimation)
        .OnComplete([this, first, target, next] { Grown(first, target, next); })
        .SetOwner(this);
}

void Merger::Grown(Ref<BoardUnit> first, Ref<Tile> target, const Unit* next) {
    // Until here the first unit's old tile kept its level and counted as taken; now it is free
    // again.
    if (first) tileManager->ResetTile(first->homeTile.get());
    BoardUnit* made = nullptr;
    if (next && next->objectToSpawn && target) {
        made = UnitSpawner::Instance->MakeUnitAt(target.get(), *next->objectToSpawn);
        if (made) {
            GameObject* o = made->gameObject();
            // It fades in out of the glow and shrinks to its resting size.
            if (auto* sprite = o->GetComponent<SpriteRenderer>()) sprite->color = {1, 1, 1, 0};
            GameObject* glow = made->glow.get();
            if (glow) glow->SetActive(true);
            // The new unit may be gone before its fade ends, so the callbacks check a Ref to the
            // glow before touching it.
            Ref<GameObject> glowRef = glow;
            scene().tweens.ColorTo(o, {1, 1, 1, 1}, speedAnimation).OnComplete([glowRef] {
                if (!glowRef) return;
                glowRef->SetActive(false);
                if (auto* g = glowRef->GetComponent<SpriteRenderer>()) g->color = {1, 1, 1, 1};
            });
            const Vec2 rest = Flat(made->scale);
            o->localScale = rest * 1.4f;
            scene().tweens.Scale(o, rest, speedAnimation).OnComplete([glowRef] {
                if (glowRef)
                    if (auto* g = glowRef->GetComponent<SpriteRenderer>()) g->color = {1, 1, 1, 1};
            });
        }
    }
    if (first) scene().Destroy(first->gameObject());
    // The merged unit is on the board's list now (or the merge made nothing): the saver writes
    // what is there.
    std::erase_if(mergesInFlight, [&](const InFlight& m) { return m.first == first && m.target == target; });
    waitingUnit = nullptr;
    GameKernel::Instance->session.unitIsMoving = false;
    // Invoked last, so listeners find the merge off the list and the waiting unit and moving flag
    // already cleared.
    if (made) GameKernel::Instance->events.unitMerged.Invoke(made->gameObject());
}

void Merger::SwitchCoordinates(BoardUnit* first, BoardUnit* second) {
    // Both tiles are read before either unit is given a new one. If one is missing, neither unit
    // changes tile.
    Tile* firstTile = first->homeTile.get();
    Tile* secondTile = second->homeTile.get();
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
    // Each unit is a child of its new tile by now, so moving to its local positionOnTile brings it
    // to its place there.
    scene().tweens.LocalMove(first->gameObject(), Flat(first->positionOnTile), MoveSeconds);
    // Both moves take the same time, so the second one's end stands for the whole swap.
    scene()
        .tweens.LocalMove(second->gameObject(), Flat(second->positionOnTile), MoveSeconds)
        .OnComplete([this] {
            waitingUnit = nullptr;
            GameKernel::Instance->session.unitIsMoving = false;
        })
        .SetOwner(this);
}
} // namespace mf
