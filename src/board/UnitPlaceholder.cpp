/*
 * Runs the shooting bar of a unit in a window and the unit's way back to its tile. A routine
 * started in Start waits for the window, then refills the bar once per barReset. CallUnitBack
 * leads, at once or after the same wait, through three chained tweens to FinishRecall, which
 * destroys the placeholder; OnDestroy then frees the tile.
 */
#include "board/UnitPlaceholder.h"

#include "board/BoardUnit.h"
#include "board/DragDrop.h"
#include "board/Tile.h"
#include "board/UnitCatalog.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/SpriteBar.h"
#include "platform/render/SpriteRenderer.h"
#include "state/GameKernel.h"

#include <algorithm>

namespace mf {
namespace {
SpriteBar* BarOf(Tile* t) {
    return t ? t->shootingBar.get() : nullptr;
}
} // namespace

void UnitPlaceholder::Start() {
    StartRoutine(ShootingBar());
}

Routine UnitPlaceholder::ShootingBar() {
    co_await WaitUntil([this] { return !parent || parent->houseWindow; });
    if (!parent) co_return;
    tileScript = parent->homeTile;
    SpriteBar* bar = BarOf(tileScript.get());
    if (bar) {
        bar->SetFill(0);
        bar->gameObject()->SetActive(true);
    }
    if (parent->unitStats) timeForShooting = parent->unitStats->rateOfFire;
    while (true) {
        // barReset starts out true, so the first cycle begins at once. A shot during the wait
        // below stays flagged and starts the next cycle; several such shots count as one.
        co_await WaitUntil([this] { return barReset; });
        barReset = false;
        bar = BarOf(tileScript.get());
        // timeForShooting holds a rate, hence the inversion: rate 2 with boost 2 fills the bar in
        // 0.25 s. The boost is read anew each cycle.
        const float seconds = (1.0f / timeForShooting) / GameKernel::Instance->session.boostFactor;
        if (bar) {
            bar->SetFill(0);
            scene().tweens.Fill(bar->gameObject(), 1.0f, seconds);
        }
        co_await Wait(seconds);
    }
}

void UnitPlaceholder::CallUnitBack(float time) {
    // recalling_ is never cleared, so a placeholder takes one recall and ignores later calls.
    if (recalling_ || !parent) return;
    recalling_ = true;
    if (parent->houseWindow)
        Recall(time);
    else
        StartRoutine(RecallWhenInWindow(time));
}

Routine UnitPlaceholder::RecallWhenInWindow(float time) {
    // Still flying in: the window is not its own yet, so there is nothing to free until it is.
    co_await WaitUntil([this] { return !parent || parent->houseWindow; });
    if (parent) Recall(time);
}

void UnitPlaceholder::Recall(float time) {
    BoardUnit* unit = parent.get();
    GameObject* o = unit->gameObject();
    // Scaling, fading in and moving run one after another, a third each: 0.9 s gives 0.3 s per
    // step.
    const float step = time / 3.0f;
    // The callbacks run later, when either object may be gone, so they check these references
    // before going on.
    Ref<BoardUnit> ref = unit;
    Ref<GameObject> self = gameObject();
    scene().tweens.Scale(o, Flat(unit->scale), step).OnComplete([this, ref, self, step] {
        if (!ref || !self) return;
        scene().tweens.Alpha(ref->gameObject(), 1.0f, step).OnComplete([this, ref, self, step] {
            if (!ref || !self) return;
            scene().tweens.Move(ref->gameObject(), gameObject()->position(), step).OnComplete([this, self] {
                if (self) FinishRecall();
            });
        });
    });
}

void UnitPlaceholder::FinishRecall() {
    if (Tile* t = tileScript.get()) {
        if (SpriteBar* bar = BarOf(t)) bar->gameObject()->SetActive(false);
        t->TurnBackButton(false);
    }
    if (BoardUnit* unit = parent.get()) {
        unit->gameObject()->tag = "Unit";
        // Sent while houseWindow is still set, so listeners can read which window the unit leaves.
        GameKernel::Instance->events.unitRecalledFromHouse.Invoke(unit->gameObject());
        unit->houseWindow = nullptr;
    }
    scene().Destroy(gameObject());
}

void UnitPlaceholder::OnDestroy() {
    if (DragDrop* dd = DragDrop::Instance.get()) {
        auto& list = dd->unitsCloneExistingObjects;
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [this](const Ref<GameObject>& o) { return !o || o.get() == gameObject(); }),
                   list.end());
    }
    mf::Tile* t = parent && parent->homeTile ? parent->homeTile.get() : tile.get();
    if (t) t->SetReserved(false);
}
} // namespace mf
