#pragma once
// The diamond wallet: the balance, its label and its place in the save store.
#include "platform/core/Component.h"
#include "platform/core/Published.h"
#include "platform/core/Ref.h"

#include <cstdint>

namespace mf {
class Text;

class Diamonds : public Component {
  public:
    // Published at start, so others reach the wallet from start on.
    static inline Published<Diamonds> Instance{"Diamonds"};

    int32_t diamond = 10;
    // Diamonds received since the run began (gifts, the wheel, purchases), for the snapshot.
    int64_t earnedThisRun = 0;
    Ref<Text> text;

    // Only checks: whether the balance covers x.
    bool CanAfford(int32_t x) const { return diamond >= x; }
    // Only pays. A payment the balance does not cover, or below 0, changes nothing (and is
    // logged): the balance never goes below 0.
    void Spend(int32_t x);
    // Every diamond purchase: pays when the balance covers x, else shows the not-enough-diamonds
    // message and changes nothing. True when paid.
    bool TrySpend(int32_t x);
    void IncreaseDiamonds(int32_t x);
    void SetValue();
    void Load();
    void Save();

    void Awake() override;
    void Start() override;
    void OnDisable() override;
};
} // namespace mf
