/*
 * Keeps a coin balance that changes at once while a routine counts the label towards it. Gains and
 * payments both run through CountTo and differ there by the sign of the amount. Awake loads the
 * balance before the label is first drawn, and saving follows the save beat and the component's
 * disabling.
 */
#include "state/Coins.h"

#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/storage/SaveStore.h"
#include "platform/ui/Canvas.h"
#include "state/NumberFormat.h"
#include "state/OnScreenMessage.h"
#include "state/SaveBeat.h"
#include "state/SaveKeys.h"
#include "state/SaveReader.h"
#include "state/SceneController.h"

#include <cmath>
#include <limits>

namespace mf {
void Coins::Awake() {
    Instance.Publish(this);
    Load();
    InitialValue();
}

void Coins::Start() {
    SaveBeat::Instance->saving.Subscribe(this, [this] { Save(); });
}

void Coins::OnDisable() {
    Save();
}

namespace {
// Infinity is refused along with NaN and negatives: an infinite balance less an infinite payment
// would be NaN.
bool IsAmount(double x) {
    return std::isfinite(x) && x >= 0.0;
}
} // namespace

void Coins::Increase(double x) {
    if (!IsAmount(x)) {
        LogWarning("coins: {} is not an amount to add; the balance stays {}", x, coin);
        return;
    }
    StartRoutine(CountTo(x, true));
}

void Coins::Decrease(double x) {
    if (!IsAmount(x)) {
        LogWarning("coins: {} is not an amount to pay; the balance stays {}", x, coin);
        return;
    }
    StartRoutine(CountTo(-x, false));
}

bool Coins::TrySpend(double x) {
    if (!IsAmount(x)) {
        Decrease(x); // refused and logged
        return false;
    }
    // This check must come before Spend, which empties a short balance: with 300 coins, a price of
    // 500 would leave 0 and still return true.
    if (!CanAfford(x)) {
        LogInfo("coins: {} cannot be paid from a balance of {}", x, coin);
        OnScreenMessage::Instance->NotEnoughCoins();
        return false;
    }
    Spend(x);
    return true;
}

Routine Coins::CountTo(double number, bool increase) {
    double shown = coin;
    double step = 0.0;
    // A loss beyond the balance is cut to it: paying 500 from 300 gives a step of -15, so the
    // label runs down to 0 while coin is already 0.
    if (number > 0.0 || coin + number >= 0.0) {
        coin += number;
        step = number / double(CountSteps);
    } else {
        step = -coin / double(CountSteps);
        coin = 0.0;
    }
    for (int i = 0; i < CountSteps; ++i) {
        co_await Wait(CountStepSeconds);
        if (coinField) coinField->text = ToKMB(shown + step);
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
    // The object may be destroyed during the tween, so the callback checks its Ref before
    // shrinking it back.
    scene().tweens.Scale(o, {1.3f, 1.3f}, 0.1f).OnComplete([ref] {
        if (ref) ref->scene().tweens.Scale(ref.get(), {1.0f, 1.0f}, 0.1f);
    });
}

void Coins::InitialValue() {
    if (coinField) coinField->text = ToKMB(coin);
}

void Coins::Load() {
    // A balance below 0 or not a number is never written: the wallet empties at 0 and refuses
    // amounts that are not numbers.
    coin = double(SaveReader("the coin wallet")
                      .Float(SaveKeys::Coin, float(coin), 0.0f, std::numeric_limits<float>::max()));
    // Without this, a save made while progress is held would write the initial 0 of kept_ over the
    // stored balance.
    kept_ = coin;
}

void Coins::Save() {
    if (!SceneController::SavingIsOn() || !Services::save) return;
    // While the opening tutorial holds the progress, the store keeps the balance it began with.
    if (!SceneController::ProgressIsHeld()) kept_ = coin;
    Services::save->SaveFloat(SaveKeys::Coin, float(kept_));
}

void Coins::QuitGame() {
    scene().RequestQuit();
}
} // namespace mf
