/*
 * Turns the pointer into moves on the board. Update checks the gates, then lets Press pick a unit
 * up, drags it, and passes the let-go to Release, which chooses a rule by the tags under the
 * pointer. The steps share heldUnit, the current placeholder in obj, and the session's
 * unitIsMoving, which holds Update back while a unit travels. The idle hint and the house hint
 * share one hand, handShown, and spawnHand tells their routines whether to go on.
 */
#include "board/DragDrop.h"

#include "board/BoardUnit.h"
#include "board/Box.h"
#include "board/HitBox.h"
#include "board/Merger.h"
#include "board/Tile.h"
#include "board/UnitCatalog.h"
#include "board/UnitPlaceholder.h"
#include "board/UnitSpawner.h"
#include "platform/Log.h"
#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"
#include "state/GameKernel.h"
#include "state/InputGate.h"
#include "state/OnScreenMessage.h"
#include "state/SceneController.h"

namespace mf {
namespace {
constexpr int HeldOrder = 50;
constexpr int RestingOrder = 5;

bool TutorialActive() {
    return GameKernel::Guiding().IsGuiding();
}

void SetOrder(BoardUnit* u, int order) {
    if (auto* sprite = u->gameObject()->GetComponent<SpriteRenderer>()) sprite->orderInLayer = order;
}
} // namespace

void DragDrop::Awake() {
    Instance.Publish(this);
    for (const Template& t : scene().LoadAll("UnitsClones"))
        unitsClone.push_back(&t);
    timeLeft = waitTime;
}

void DragDrop::Update() {
    // These states freeze the idle timer where it stands, while a blocked gate below restarts it
    // and removes a hand already shown.
    if (GameKernel::Guiding().IsNarrating() || !tileAvailable || GameKernel::Instance->session.unitIsMoving)
        return;
    if (InputGate::Blocked()) {
        ResetTimer();
        return;
    }
    // The countdown stops soon after passing -1 instead of running on. The hint is due from 0
    // down, and spawnHand keeps the repeated calls from starting a second hand.
    if (timeLeft > -1.0f) timeLeft -= scene().time.deltaTime;
    if (timeLeft <= 0.0f) FindTwoEqualUnits();

    const Input& in = scene().input;
    const Vec2 p = in.PointerWorld();
    // A unit left over a window is still held, so the next press skips Press and goes straight to
    // dragging, without a second placeholder.
    if (!heldUnit && in.PointerDownForWorld()) Press(p);
    if (BoardUnit* u = heldUnit.get(); u && in.PointerHeld()) {
        u->gameObject()->SetPosition(p);
        SetOrder(u, HeldOrder);
    }
    if (BoardUnit* u = heldUnit.get(); u && in.PointerUp()) {
        u->gameObject()->SetPosition(p); // the finger may have moved in the frame it let go
        SetOrder(u, RestingOrder);
        Release(p);
    }
}

void DragDrop::Press(Vec2 p) {
    ResetTimer();
    for (GameObject* hit : HitBox::OverlapPointAll(scene(), p)) {
        const std::string& tag = hit->tag;
        if (tag == "Box") {
            if (auto* box = hit->GetComponent<Box>()) box->OpenBox();
            return;
        }
        if (tag == "Window") {
            LogInfo("A press on a window picks nothing up");
            return;
        }
        if (tag == "Unit") {
            auto* u = hit->GetComponent<BoardUnit>();
            // Where units overlap, the first hit is picked up and later ones find heldUnit already
            // set.
            if (u && !heldUnit) {
                heldUnit = u;
                CreateCloneOfCurrentObject(u);
            }
            continue;
        }
        if (tag == "UnitClone") {
            if (!GameKernel::Guiding().MayRecallUnit()) continue;
            if (auto* clone = hit->GetComponent<UnitPlaceholder>()) clone->CallUnitBack(0.3f);
            return;
        }
        if (tag == "LockTile") {
            SceneController::Instance->OpenMembership();
            continue;
        }
    }
}

void DragDrop::Release(Vec2 p) {
    BoardUnit* u = heldUnit.get();
    const std::vector<GameObject*> hits = HitBox::OverlapPointAll(scene(), p);
    // The held unit was just moved under the pointer and can be among the hits itself, so a lone
    // hit counts as letting go over nothing. Only a lone Combat hit goes on to its rule.
    if (hits.empty() || (hits.size() == 1 && hits[0]->tag != "Combat")) {
        SendBack(u);
        return;
    }
    // Hits are tried in the order given. Over the unit's own tile, for example, the Unit branch
    // skips the held unit itself and the Tile branch then sends it home.
    for (GameObject* hit : hits) {
        const std::string& tag = hit->tag;
        if (tag == "Window") {
            // Left where it was let go, still held: the next press drags it on.
            LogInfo("Unit {} let go over a window stays held there", u->gameObject()->name);
            return;
        }
        if (tag == "UnitClone" || tag == "LockTile") {
            SendBack(u);
            return;
        }
        if (tag == "Floor") {
            SendBack(u);
            continue;
        }
        if (tag == "Tile") {
            TileRules(u, hit->GetComponent<Tile>());
            return;
        }
        if (tag == "Unit") {
            auto* other = hit->GetComponent<BoardUnit>();
            if (!other || other == u) continue;
            MergeWith(u, other);
            return;
        }
        if (tag == "Combat") {
            HouseRules(u);
            return;
        }
        if (tag == "Trash") {
            TrashRules(u);
            return;
        }
    }
}

void DragDrop::MergeWith(BoardUnit* u, BoardUnit* other) {
    // Set before the Merger is called and not cleared in this method, so Update holds still while
    // the merge runs. The types are not compared here: the pair is handed over whatever it is, the
    // dragged unit first.
    GameKernel::Instance->session.unitIsMoving = true;
    Merger::Instance->Merge(u);
    Merger::Instance->Merge(other);
    ReleaseUnit();
    DestroyUnitClone();
}

void DragDrop::TileRules(BoardUnit* u, Tile* t) {
    if (!t) {
        SendBack(u);
        return;
    }
    if (TutorialActive()) {
        // A reserved tile (a unit in the house, a box not yet open) takes no merge.
        if (t->unitOnTile && t != u->homeTile.get() && !t->cloneIsOnThisTile) {
            MergeWith(u, t->unitOnTile.get());
        } else {
            SendBack(u);
            DestroyUnitClone();
            LogInfo("Unit {} goes back: during the tutorial it may only be let go on another unit",
                    u->gameObject()->name);
        }
        return;
    }
    // Tested before the own-tile case. Here the placeholder stays until the return has finished,
    // while a let-go on the unit's own tile removes it at once.
    if (t->cloneIsOnThisTile) {
        if (const Tile* own = u->homeTile.get()) {
            const GameObject* o = own->gameObject();
            LogInfo("Unit {} goes back to tile {} at ({}, {}), local ({}, {}): it was let go on a tile its "
                    "placeholder holds",
                    u->gameObject()->name, own->GetTileIndex(), o->position().x, o->position().y,
                    o->localPosition.x, o->localPosition.y);
        }
        SendBack(u);
        return;
    }
    if (t == u->homeTile.get()) {
        SendBack(u);
        DestroyUnitClone();
        LogInfo("Unit {} was let go on its own tile and stays there", u->gameObject()->name);
        return;
    }
    if (t->unitOnTile) {
        MergeWith(u, t->unitOnTile.get());
        return;
    }
    // Lifts the reservation MakePlaceholder set at the pick-up. It must happen before SwapTile,
    // which points homeTile at the new tile.
    if (Tile* old = u->homeTile.get()) old->SetReserved(false);
    SwapTile(u, t);
    StartRoutine(ResumeAnimation(u));
    ReleaseUnit();
    DestroyUnitClone();
}

void DragDrop::HouseRules(BoardUnit* u) {
    if (!GameKernel::Guiding().MayPlaceInHouse()) {
        SendBack(u);
        DestroyUnitClone();
        LogInfo("Unit {} goes back: the tutorial wants a merge before a unit goes into the house",
                u->gameObject()->name);
        return;
    }
    if (GameKernel::House().TakeUnit(u->gameObject())) {
        // The placeholder keeps the tile until the unit comes back from its window; it is the
        // unit's now, no longer the drag's.
        u->gameObject()->tag = "Untagged";
        obj = nullptr;
    } else {
        SendBack(u);
        OnScreenMessage::Instance->NoMoreSpaceCombat();
    }
    // Also runs after a refusal: the return goes on without heldUnit, and its completion still
    // removes the placeholder, because obj was left set.
    ReleaseUnit();
}

void DragDrop::TrashRules(BoardUnit* u) {
    if (TutorialActive()) {
        SendBack(u);
        DestroyUnitClone();
        LogInfo("Unit {} goes back: nothing can be thrown away during the tutorial", u->gameObject()->name);
        return;
    }
    GameObject* o = u->gameObject();
    // No longer a unit on the board while it shrinks away: nobody may pick it up again.
    o->tag = "Untagged";
    Ref<GameObject> unitRef = o;
    // Copied because unitIsMoving is not set here: another unit may be picked up during the 0.2
    // seconds of shrinking, and obj would then name that unit's placeholder.
    Ref<GameObject> clone = obj;
    Ref<mf::Tile> tile = u->homeTile.get();
    // The tile is freed only together with the placeholder: freed earlier, a waiting box could
    // land on it during the shrink and then lose its reservation when the placeholder goes.
    scene().tweens.Scale(o, {0, 0}, 0.2f).OnComplete([unitRef, clone, tile] {
        if (clone) clone->scene().Destroy(clone.get());
        if (unitRef) unitRef->scene().Destroy(unitRef.get());
        if (tile) tile->ResetUnitType();
    });
    ReleaseUnit();
}

void DragDrop::SendBack(BoardUnit* u) {
    if (!u) return;
    GameKernel::Instance->session.unitIsMoving = true;
    Ref<BoardUnit> ref = u;
    // A dragged unit stays a child of its tile, so moving it to the local positionOnTile brings it
    // home from anywhere. The placeholder stays until it arrives, unless the caller removes it
    // sooner.
    scene()
        .tweens.LocalMove(u->gameObject(), Flat(u->positionOnTile), timeToGoBackOnTile)
        .OnComplete([this, ref] {
            GameKernel::Instance->session.unitIsMoving = false;
            if (obj) DestroyUnitClone();
            // HouseRules has released the unit by now, so heldUnit is cleared only if it still
            // names this one.
            if (heldUnit == ref) heldUnit = nullptr;
        })
        .SetOwner(this);
    StartRoutine(ResumeAnimation(ref));
}

void DragDrop::ReleaseUnit() {
    heldUnit = nullptr;
}

Routine DragDrop::ResumeAnimation(Ref<BoardUnit> x) {
    co_await Wait(timeToGoBackOnTile);
    // The engine has no animator on units yet: the idle animation resumes here once it does.
    (void)x;
}

void DragDrop::ResetTimer() {
    // Besides allowing a new hint, this ends the loops in MovingMouse and HandToHouse at their
    // next check.
    spawnHand = false;
    timeLeft = waitTime;
    if (handShown) {
        scene().Destroy(handShown.get());
        handShown = nullptr;
    }
}

void DragDrop::CreateCloneOfCurrentObject(BoardUnit* unit) {
    if (GameObject* copy = MakePlaceholder(unit)) obj = copy;
}

GameObject* DragDrop::MakePlaceholder(BoardUnit* unit) {
    const Template* found = nullptr;
    // The match is by name alone, so a type needs a template in UnitsClones named after it.
    // Without one the unit can still be held, but leaves no placeholder.
    for (const Template* t : unitsClone)
        if (t->name == UnitTypeName(unit->unitType)) {
            found = t;
            break;
        }
    Tile* tile = unit->homeTile.get();
    if (!found || !tile) return nullptr;
    GameObject* copy = scene().Instantiate(*found, unit->gameObject()->position(), tile->gameObject());
    if (auto* clone = copy->GetComponent<UnitPlaceholder>()) {
        // With these links the placeholder no longer depends on the drag: DestroyUnitClone finds
        // the tile through it, and a press on it can call back a unit that is in the house.
        clone->parent = unit;
        clone->tile = tile;
        clone->type = unit->unitType;
    }
    tile->TurnBackButton(true);
    // Uses the stored scale, since a running tween may have changed the unit's current one.
    copy->localScale = Flat(unit->scale);
    unitsCloneExistingObjects.emplace_back(copy);
    // Without the reservation a waiting box could land here while the unit is away.
    tile->SetReserved(true);
    ChangeOpacity(copy, 0.5f);
    return copy;
}

void DragDrop::DestroyUnitClone() {
    GameObject* copy = obj.get();
    // A repeated call does nothing. Some callers remove the placeholder right after SendBack,
    // whose completion then finds obj empty.
    if (!copy) return;
    if (auto* clone = copy->GetComponent<UnitPlaceholder>())
        if (Tile* t = clone->tile.get()) t->TurnBackButton(false);
    scene().Destroy(copy);
    obj = nullptr;
}

void DragDrop::SwapTile(BoardUnit* unitScript, Tile* tile) {
    GameObject* o = unitScript->gameObject();
    // Finished, not frozen: a unit grabbed in the last moments of its merge would otherwise
    // stay half-faded and oversized.
    scene().tweens.Kill(o, true);
    // Must come before SetTile, which overwrites homeTile and with it the only link used here to
    // reach the old tile.
    if (Tile* old = unitScript->homeTile.get()) old->ResetUnitType();
    tile->TurnBackButton(false);
    unitScript->SetTile(tile);
    // The new parent has to be in place before the move below, because positionOnTile is measured
    // from the tile.
    o->SetParent(tile->gameObject(), true);
    GameKernel::Instance->session.unitIsMoving = true;
    StartRoutine(ResumeAnimation(unitScript));
    scene().tweens.LocalMove(o, Flat(unitScript->positionOnTile), timeToGoBackOnTile).OnComplete([] {
        GameKernel::Instance->session.unitIsMoving = false;
    });
}

void DragDrop::ChangeOpacity(GameObject* o, float value) {
    if (auto* sprite = o->GetComponent<SpriteRenderer>()) sprite->color = {1, 1, 1, value};
}

void DragDrop::FindTwoEqualUnits() {
    if (spawnHand) return;
    // Set before the search, so that the calls in later frames return at once while a hand is
    // showing.
    spawnHand = true;
    const auto& units = UnitSpawner::Instance->unitsExist;
    // Only a pair that merges is worth a hint: two of the last level would only trade places.
    auto usable = [](const BoardUnit* u) {
        // A unit still in its box has no unitSpawnerScript, so boxed pairs give no hint.
        return u && !u->houseWindow && u->unitSpawnerScript && u->homeTile &&
               !u->gameObject()->IsDestroyed() && UnitCatalog::Instance->CanMerge(u->unitType);
    };
    // Takes the first pair in list order. With usable units of levels 2, 1, 3, 1, the first finds
    // no partner and the second matches the fourth, so the hand moves from the second unit's tile
    // to the fourth's.
    for (size_t i = 0; i < units.size(); ++i) {
        const BoardUnit* a = units[i].get();
        if (!usable(a)) continue;
        for (size_t j = 0; j < units.size(); ++j) {
            const BoardUnit* b = units[j].get();
            if (j == i || !usable(b) || b->unitType != a->unitType) continue;
            SpawnMouse(a->homeTile.get(), b->homeTile.get());
            return;
        }
    }
    // No pair was found: the next search waits another full waitTime instead of running every
    // frame.
    ResetTimer();
}

void DragDrop::SpawnMouse(Tile* first, Tile* second) {
    if (!handTemplate.build) {
        ResetTimer();
        return;
    }
    GameObject* hand = scene().Instantiate(handTemplate, gameObject());
    // The hand is a child of this object, so the tile's world position is converted to local
    // coordinates.
    hand->localPosition = gameObject()->InverseTransformPoint(first->gameObject()->position());
    hand->localScale = {0, 0};
    handShown = hand;
    Ref<GameObject> ref = hand;
    Ref<Tile> a = first, b = second;
    // The hand grows to 1.05 in 0.2 seconds, settles at 0.95 in another 0.1, and only then sets
    // off. Each stage tests ref, because a press in between makes ResetTimer destroy the hand.
    scene().tweens.Scale(hand, {1.05f, 1.05f}, 0.2f).OnComplete([this, ref, a, b] {
        if (!ref) return;
        scene().tweens.Scale(ref.get(), {0.95f, 0.95f}, 0.1f).OnComplete([this, ref, a, b] {
            if (ref) StartRoutine(MovingMouse(a, b));
        });
    });
}

Routine DragDrop::MovingMouse(Ref<Tile> first, Ref<Tile> second) {
    // Each round puts the hand back on the first tile, slides it for 0.5 seconds and lets it rest
    // for 1 second. Losing either tile ends the loop as well.
    while (spawnHand && handShown && first && second) {
        GameObject* hand = handShown.get();
        hand->localPosition = gameObject()->InverseTransformPoint(first->gameObject()->position());
        scene().tweens.LocalMove(hand, gameObject()->InverseTransformPoint(second->gameObject()->position()),
                                 0.5f);
        co_await Wait(1.5f);
    }
}

void DragDrop::PointToHouse(Tile* from, GameObject* window) {
    if (!from || !window || !handTemplate.build) return;
    StartRoutine(HandToHouse(from, window));
}

Routine DragDrop::HandToHouse(Ref<Tile> from, Ref<GameObject> window) {
    // A message or panel over the board would take the hand away at once.
    co_await WaitWhile([] { return InputGate::Blocked(); });
    // The wait has no limit, so the tile or the window may be gone by now.
    if (!from || !window) co_return;
    // Removes an idle hand still on screen. It has to run before spawnHand is set, since it clears
    // that flag.
    ResetTimer();
    spawnHand = true; // no idle hint over this one
    GameObject* hand = scene().Instantiate(handTemplate, gameObject());
    handShown = hand;
    Ref<GameObject> ref = hand;
    // Left alone, the three rounds of 1.5 seconds keep the hand up for 4.5 seconds.
    for (int round = 0; round < HouseHintRounds; ++round) {
        if (!ref || !from || !window || !spawnHand) co_return; // the player touched the board
        ref->localScale = {1, 1};
        ref->localPosition = gameObject()->InverseTransformPoint(from->gameObject()->position());
        scene().tweens.LocalMove(ref.get(), gameObject()->InverseTransformPoint(window->position()), 0.8f);
        co_await Wait(1.5f);
    }
    // Another hand may have taken over during the last wait, so the reset runs only if this one is
    // still the hand shown.
    if (ref && handShown == ref) ResetTimer();
}
} // namespace mf
