#include "state/Coins.h"

#include "platform/Services.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/storage/SaveStore.h"
#include "platform/ui/Canvas.h"
#include "state/NumberFormat.h"
#include "state/PauseGame.h"
#include "state/SceneController.h"
#include "state/Statics.h"

namespace mf {
void Coins::Awake() {
    Instance.Publish(this);
    Load();
    InitialValue();
}

void Coins::Start() {
    PauseGame::Instance->SaveItemsOnPause.Subscribe(this, [this] { Save(); });
}

void Coins::Update() {
    if (scene().input.DevKeyDown(Key::O)) Increase(10000000.0f);
}

void Coins::OnDisable() {
    Save();
}

void Coins::Increase(float x) {
    StartRoutine(SetValuee(x, true));
}

void Coins::Decrease(float x) {
    StartRoutine(SetValuee(-x, false));
}

Routine Coins::SetValuee(float number, bool increase) {
    float shown = _coin;
    float step = 0.0f;
    if (number > 0.0f || _coin + number >= 0.0f) {
        _coin += number;
        step = number / float(CountSteps);
    } else {
        step = -_coin / float(CountSteps);
        _coin = 0.0f;
    }
    for (int i = 0; i < CountSteps; ++i) {
        co_await Wait(CountStepSeconds);
        if (coinField) coinField->text = ToKMB(double(shown + step));
        shown += step;
        if (increase) {
            Pulse(imageCoins.get());
            Pulse(coinField ? coinField->gameObject() : nullptr);
        }
    }
}

void Coins::Pulse(GameObject* o) {
    // Only from rest: a pulse already under way is not restarted by the next step.
    if (!o || o->localScale != Vec2{1.0f, 1.0f}) return;
    Ref<GameObject> ref = o;
    scene().tweens.Scale(o, {1.3f, 1.3f}, 0.1f).OnComplete([ref] {
        if (ref) ref->scene().tweens.Scale(ref.get(), {1.0f, 1.0f}, 0.1f);
    });
}

void Coins::InitialValue() {
    if (coinField) coinField->text = ToKMB(_coin);
}

void Coins::Load() {
    if (Services::save) _coin = Services::save->LoadFloat(Statics::Coin).ValueOr(_coin);
}

void Coins::Save() {
    if (!SceneController::SavingIsOn() || !Services::save) return;
    Services::save->SaveFloat(Statics::Coin, _coin);
}

void Coins::Izadji() {
    scene().RequestQuit();
}
} // namespace mf
