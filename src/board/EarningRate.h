#pragma once
// The earnings buffer: the board's earning per second (5 plus the rate of every opened unit on
// the board), ticked once a second of game time into the pool the zombie spawner buys its
// zombies from. The rate is never saved: the units rebuild it as they are made at every start.
// The rates themselves are the session's (state/SessionState.h): the board, the fight and the
// offline earnings read them there.
#include "platform/core/Component.h"
#include "platform/core/Published.h"
#include "platform/core/Ref.h"
#include "state/SessionState.h"

#include <cstdint>

namespace mf {
class Text;

class EarningRate : public Component {
  public:
    static constexpr uint64_t BaseEarningPerSecond = SessionState::BaseEarningPerSecond;

    uint64_t bufferMoney = 100;
    Ref<Text> earningPerSecondField;
    static inline Published<EarningRate> Instance{"EarningRate"};
    // Clearing it stops the earning after the tick already waiting.
    bool startEarning = false;

    void IncreaseEarningPerSecond(uint64_t val);
    void DecreaseEarningPerSecond(uint64_t val);
    void DoubleEarning();
    void NormalEarning();
    void IncreaseEarningMembership();
    void StartEarningFirstTime();
    // Starts the earning. While a run is still under way (even one whose flag was just
    // cleared and which waits out its last tick) no second run is made: the running one is
    // told to go on, so a quick pause and continue never doubles the ticks.
    void StartEarning();
    void FindEarningPriceOfCurrentMaxLevel();
    void DecreseBuffer(uint64_t value);
    void IncreaseBuffer(uint64_t value);
    float GetBufferMoney() const { return float(bufferMoney); }
    bool EarningRuns() const { return earningRuns_; }
    void Load();
    void Save();

    void Awake() override;
    void Start() override;
    void OnDisable() override;

  private:
    static SessionState& Session();
    Routine Earning();
    bool earningRuns_ = false;
};
} // namespace mf
