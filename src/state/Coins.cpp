#include "state/Coins.h"

#include "platform/Services.h"
#include "platform/storage/SaveStore.h"
#include "platform/ui/Canvas.h"
#include "state/NumberFormat.h"
#include "state/PauseGame.h"
#include "state/SceneController.h"
#include "state/Statics.h"

namespace mf {
void Coins::Awake() {
    Instance = this;
    Load();
    InitialValue();
}

void Coins::Start() {
    if (PauseGame::Instance) PauseGame::Instance->SaveItemsOnPause.push_back([this] { Save(); });
}

void Coins::OnDisable() {
    Save();
}

void Coins::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void Coins::Increase(float x) {
    _coin += x;
    InitialValue();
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
} // namespace mf
