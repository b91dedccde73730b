#include "board/EarningRate.h"

#include "platform/Services.h"
#include "platform/storage/SaveStore.h"
#include "platform/ui/Canvas.h"
#include "state/GameKernel.h"
#include "state/NumberFormat.h"
#include "state/SaveBeat.h"
#include "state/SaveKeys.h"
#include "state/SaveReader.h"
#include "state/SceneController.h"

namespace mf {
SessionState& EarningRate::Session() {
    return GameKernel::Instance->session;
}

void EarningRate::Awake() {
    Instance.Publish(this);
    // Held, the earning stops after the tick already waiting; it goes on when the game does,
    // unless a wave is under way: a wave holds the earning until it is won or lost, and a panel
    // closed meanwhile must not start it early.
    GameEvents& events = GameKernel::Instance->events;
    events.gamePaused.Subscribe(this, [this] { startEarning = false; });
    events.gameResumed.Subscribe(this, [this] {
        if (!Session().waveIsRunning) StartEarning();
    });
    // 1 without the membership, 1.2 with it.
    SessionState& session = Session();
    session.membershipEarningFactor =
        SaveReader("the membership's earning")
            .Float(SaveKeys::MembershipEarningFactor, session.membershipEarningFactor, 1.0f, 1.2f);
    FindEarningPriceOfCurrentMaxLevel();
}

void EarningRate::Start() {
    Load();
    SaveBeat::Instance->saving.Subscribe(this, [this] { Save(); });
}

void EarningRate::OnDisable() {
    Save();
}

void EarningRate::IncreaseEarningPerSecond(uint64_t val) {
    Session().earningPerSecond += val;
    FindEarningPriceOfCurrentMaxLevel();
}

void EarningRate::DecreaseEarningPerSecond(uint64_t val) {
    // Every unit lowers the rate by what it raised; the guard only keeps a mistake from
    // wrapping the rate round to an absurd number.
    uint64_t& rate = Session().earningPerSecond;
    rate = rate > val ? rate - val : 0;
    FindEarningPriceOfCurrentMaxLevel();
}

void EarningRate::DoubleEarning() {
    Session().boostFactor = 2.0f;
    FindEarningPriceOfCurrentMaxLevel();
}

void EarningRate::NormalEarning() {
    Session().boostFactor = 1.0f;
    FindEarningPriceOfCurrentMaxLevel();
}

void EarningRate::IncreaseEarningMembership() {
    Session().membershipEarningFactor = 1.2f;
}

void EarningRate::StartEarningFirstTime() {
    if (!startEarning) StartEarning();
}

void EarningRate::StartEarning() {
    startEarning = true;
    if (!earningRuns_) StartRoutine(Earning());
}

Routine EarningRate::Earning() {
    earningRuns_ = true;
    startEarning = true;
    while (startEarning) {
        co_await Wait(1.0f);
        bufferMoney += Session().earningPerSecond * uint64_t(Session().boostFactor);
    }
    earningRuns_ = false;
}

void EarningRate::FindEarningPriceOfCurrentMaxLevel() {
    const float shown = float(Session().earningPerSecond) * Session().boostFactor;
    if (earningPerSecondField) earningPerSecondField->text = ToKMB(double(shown)) + "/sec";
}

void EarningRate::DecreseBuffer(uint64_t value) {
    // Callers compare prices in float32, which above 2^24 can let a price a little over the
    // buffer through; the buffer empties instead of wrapping round to a huge number.
    bufferMoney = value > bufferMoney ? 0 : bufferMoney - value;
}

void EarningRate::IncreaseBuffer(uint64_t value) {
    bufferMoney += value;
}

void EarningRate::Load() {
    bufferMoney = SaveReader("the earnings buffer").ULong(SaveKeys::EarningBuffer, bufferMoney);
}

void EarningRate::Save() {
    if (!SceneController::SavingIsOn() || !Services::save) return;
    Services::save->SaveULong(SaveKeys::EarningBuffer, bufferMoney);
    Services::save->SaveFloat(SaveKeys::MembershipEarningFactor, Session().membershipEarningFactor);
}
} // namespace mf
