#include "economy/BufferPrice.h"

#include "platform/Services.h"
#include "platform/storage/SaveStore.h"
#include "platform/ui/Canvas.h"
#include "state/NumberFormat.h"
#include "state/PauseGame.h"
#include "state/SaveReader.h"
#include "state/SceneController.h"
#include "state/Statics.h"

namespace mf {
void BufferPrice::Awake() {
    Instance.Publish(this);
    // 1 without the membership, 1.2 with it.
    CoeficientForEarningPerSecondMembership = SaveReader("the membership's earning")
                                                  .Float(Statics::CoeficientForEarningPerSecondMembership,
                                                         CoeficientForEarningPerSecondMembership, 1.0f, 1.2f);
    EarningPerSecond = BaseEarningPerSecond;
    FindEarningPriceOfCurrentMaxLevel();
}

void BufferPrice::Start() {
    Load();
    PauseGame::Instance->SaveItemsOnPause.Subscribe(this, [this] { Save(); });
}

void BufferPrice::OnDisable() {
    Save();
}

void BufferPrice::IncreaseEarningPerSecond(uint64_t val) {
    EarningPerSecond += val;
    FindEarningPriceOfCurrentMaxLevel();
}

void BufferPrice::DecreaseEarningPerSecond(uint64_t val) {
    // Every unit lowers the rate by what it raised; the guard only keeps a mistake from
    // wrapping the rate round to an absurd number.
    EarningPerSecond = EarningPerSecond > val ? EarningPerSecond - val : 0;
    FindEarningPriceOfCurrentMaxLevel();
}

void BufferPrice::DoubleEarning() {
    boostCoefficient = 2.0f;
    FindEarningPriceOfCurrentMaxLevel();
}

void BufferPrice::NormalEarning() {
    boostCoefficient = 1.0f;
    FindEarningPriceOfCurrentMaxLevel();
}

void BufferPrice::IncreaseEarningMembership() {
    CoeficientForEarningPerSecondMembership = 1.2f;
}

void BufferPrice::StartEarningFirstTime() {
    if (!startEarning) StartEarning();
}

void BufferPrice::StartEarning() {
    startEarning = true;
    if (!_earningRuns) StartRoutine(Earning());
}

Routine BufferPrice::Earning() {
    _earningRuns = true;
    startEarning = true;
    while (startEarning) {
        co_await Wait(1.0f);
        bufferMoney += EarningPerSecond * uint64_t(boostCoefficient);
    }
    _earningRuns = false;
}

void BufferPrice::FindEarningPriceOfCurrentMaxLevel() {
    const float shown = float(EarningPerSecond) * boostCoefficient;
    if (EarningPerSecondField) EarningPerSecondField->text = ToKMB(double(shown)) + "/sec";
}

void BufferPrice::DecreseBuffer(uint64_t value) {
    // Callers compare prices in float32, which above 2^24 can let a price a little over the
    // buffer through; the buffer empties instead of wrapping round to a huge number.
    bufferMoney = value > bufferMoney ? 0 : bufferMoney - value;
}

void BufferPrice::IncreaseBuffer(uint64_t value) {
    bufferMoney += value;
}

void BufferPrice::Load() {
    bufferMoney = SaveReader("the earnings buffer").ULong(Statics::BufferPriceBufferMonay, bufferMoney);
}

void BufferPrice::Save() {
    if (!SceneController::SavingIsOn() || !Services::save) return;
    Services::save->SaveULong(Statics::BufferPriceBufferMonay, bufferMoney);
    Services::save->SaveFloat(Statics::CoeficientForEarningPerSecondMembership,
                              CoeficientForEarningPerSecondMembership);
}
} // namespace mf
