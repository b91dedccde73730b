#include "state/Diamonds.h"

#include "platform/Services.h"
#include "platform/storage/SaveStore.h"
#include "platform/ui/Canvas.h"
#include "state/SaveBeat.h"
#include "state/SaveReader.h"
#include "state/SceneController.h"
#include "state/ShowMessage.h"
#include "state/Statics.h"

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
    Diamond += x;
    SetValue();
}

bool Diamonds::CheckDiamonds(int32_t x) {
    if (Diamond < x) {
        ShowMessage::Instance->NotEnoughtDiamonds();
        return false;
    }
    Diamond -= x;
    SetValue();
    return true;
}

void Diamonds::SetValue() {
    if (text) text->text = std::to_string(Diamond);
}

void Diamonds::Load() {
    // A payment larger than the balance is refused, so the balance is never below 0.
    Diamond = SaveReader("the diamond wallet")
                  .Int(Statics::Diamonds, Diamond, 0, std::numeric_limits<int32_t>::max());
}

void Diamonds::Save() {
    if (!SceneController::SavingIsOn() || !Services::save) return;
    Services::save->SaveInt(Statics::Diamonds, Diamond);
}
} // namespace mf
