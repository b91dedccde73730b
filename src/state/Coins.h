#pragma once
// The coin wallet: the balance, its label and its place in the save store. A change lands in
// the balance at once and is then counted out on the label in 20 short steps, so a check made
// during the count already sees the new balance. The store keeps the balance as a float ("Coin"),
// as the first release did; in play it is counted in double precision, where a float would drop a
// purchase of 1,000 from a balance of 1e12 and make it free.
#include "platform/core/Component.h"
#include "platform/core/Published.h"
#include "platform/core/Ref.h"

namespace mf {
class Text;
class GameObject;

class Coins : public Component {
  public:
    static inline Published<Coins> Instance{"Coins"};
    static constexpr int CountSteps = 20;
    static constexpr float CountStepSeconds = 0.025f;

    double coin = 20000.0;
    Ref<Text> coinField;
    // The coin icon beside the label; it pulses with the label when coins come in.
    Ref<GameObject> imageCoins;

    // An amount that is not a finite number of 0 or more changes nothing (and is logged): the
    // balance stays a number.
    void Increase(double x);
    // A loss larger than the balance empties it; it never goes below 0.
    void Decrease(double x);
    // Only checks: whether the balance covers x.
    bool CanAfford(double x) const { return coin - x >= 0.0; }
    // Only pays (a payment the balance does not cover empties it).
    void Spend(double x) { Decrease(x); }
    // Every coin purchase: pays when the balance covers x, else shows the not-enough-coins
    // message and changes nothing. True when paid.
    bool TrySpend(double x);
    void InitialValue();
    void Load();
    void Save();
    void QuitGame();

    void Awake() override;
    void Start() override;
    void OnDisable() override;

  private:
    Routine CountTo(double number, bool increase);
    // The balance the store holds: the loaded one while the opening tutorial runs.
    double kept_ = 0.0;
    void Pulse(GameObject* o);
};
} // namespace mf
