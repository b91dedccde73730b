/*
 * Opens a box by its timer or by a tap, two paths kept apart by the opened flag. Both count the
 * unit's rate, run onOpen, play the lid, fade the sprites and end in DestroyBox, which frees the
 * tile's reservation along with the box.
 */
#include "board/Box.h"

#include "board/BoardUnit.h"
#include "board/Tile.h"
#include "board/UnitCatalog.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/audio/AudioManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/SpriteRenderer.h"

namespace mf {
void Box::Start() {
    StartRoutine(OpenBoxRoutine());
}

Routine Box::OpenBoxRoutine() {
    co_await Wait(timeToOpenBox);
    // A tap does not cancel the wait above. If the timer runs out in the 0.3 seconds a tapped box
    // still exists, the routine wakes here and must stop, or onOpen would run twice.
    if (opened) {
        LogInfo("The box {} is opening already; the second open is ignored", gameObject()->name);
        co_return;
    }
    opened = true;
    if (unitInThisBox) unitInThisBox->CountEarning();
    Services::audio->PlaySFX("Selection");
    const float clip = openingClipLength;
    PlayOpening(clip);
    // With the default clip of 0.6 seconds, onOpen runs at 0.3 and the box goes at 0.6, just as
    // the lid finishes.
    co_await Wait(clip - 0.3f);
    if (onOpen) onOpen();
    FadeSprites(0.2f);
    co_await DestroyBox(0.3f);
}

void Box::OpenBox() {
    if (opened) return;
    opened = true;
    if (onOpen) onOpen();
    if (unitInThisBox) unitInThisBox->CountEarning();
    PlayOpening(0.3f);
    FadeSprites(0.25f);
    StartRoutine(DestroyBox(0.3f));
}

Routine Box::DestroyBox(float time) {
    co_await Wait(time);
    // This component sits on a child: its parent is the whole box, and the parent of that is the
    // tile.
    GameObject* box = gameObject()->parent();
    if (!box) co_return;
    if (GameObject* tileObject = box->parent())
        if (auto* tile = tileObject->GetComponent<Tile>()) tile->SetReserved(false);
    scene().Destroy(box);
}

void Box::PlayOpening(float seconds) {
    GameObject* o = gameObject();
    if (SpriteRenderer* sprite = body.get()) sprite->sprite = "box_open";
    if (GameObject* lid = this->lid.get()) {
        TweenManager& tweens = scene().tweens;
        tweens.LocalMove(lid, lid->localPosition + Vec2{0.35f, 0.9f}, seconds).SetEase(Ease::OutQuad);
        Ref<GameObject> ref = lid;
        scene().tweens.Float(lid, 0.0f, -35.0f, seconds, [ref](float deg) {
            if (ref) ref->localRotation = deg;
        });
        tweens.Alpha(lid, 0.0f, seconds).SetEase(Ease::InQuad);
    }
    o->localScale = {1.12f, 0.9f};
    scene().tweens.Scale(o, {1.0f, 1.0f}, seconds * 0.5f).SetEase(Ease::OutBack);
}

void Box::FadeSprites(float seconds) {
    for (GameObject* part : gameObject()->children())
        if (part->GetComponent<SpriteRenderer>()) scene().tweens.ColorTo(part, {1, 1, 1, 0}, seconds);
}
} // namespace mf
