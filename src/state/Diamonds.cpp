/*
 * Holds a whole-number balance, redraws the label after a change and writes the balance to the
 * store on the save beat and on disable. Awake loads and shows it before Start publishes the
 * wallet. TrySpend turns away payments that cannot be made before handing the rest to Spend, which
 * checks again for direct callers.
 */
#include "state/Diamonds.h"

#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/storage/SaveStore.h"
#include "platform/ui/Canvas.h"
#include "state/OnScreenMessage.h"
#include "state/SaveBeat.h"
#include "state/SaveKeys.h"
#include "state/SaveReader.h"
#include "state/SceneController.h"

#include <limits>
#include <string>

namespace mf {
void Diamonds::Awake() {
    Load();
    SetValue();
}

void Diamonds::Start() {
    Instance.Publish(this);
    SaveBeat::Instance->saving.Subscribe(this, [this] { Save(); });
}

void Diamonds::OnDisable() {
    Save();
}

void Diamonds::IncreaseDiamonds(int32_t x) {
    diamond += x;
    // A negative x lowers the balance but leaves the run's earnings as they were.
    if (x > 0) earnedThisRun += x;
    SetValue();
}

void Diamonds::Spend(int32_t x) {
    if (x < 0 || !CanAfford(x)) {
        LogWarning("diamonds: {} is not a payment the balance of {} covers; nothing is paid", x, diamond);
        return;
    }
    diamond -= x;
    SetValue();
}

bool Diamonds::TrySpend(int32_t x) {
    // CanAfford alone would let a negative price through: -5 against 10 passes, and subtracting it
    // would raise the balance to 15.
    if (x < 0) {
        Spend(x); // refused and logged
        return false;
    }
    if (!CanAfford(x)) {
        OnScreenMessage::Instance->NotEnoughDiamonds();
        return false;
    }
    Spend(x);
    return true;
}

void Diamonds::SetValue() {
    if (text) text->text = std::to_string(diamond);
}

void Diamonds::Load() {
    // A payment larger than the balance is refused, so the balance is never below 0.
    diamond = SaveReader("the diamond wallet")
                  .Int(SaveKeys::Diamonds, diamond, 0, std::numeric_limits<int32_t>::max());
}

void Diamonds::Save() {
    if (!SceneController::SavingIsOn() || !Services::save) return;
    Services::save->SaveInt(SaveKeys::Diamonds, diamond);
}
} // namespace mf
