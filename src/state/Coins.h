#pragma once
// The coin wallet: the balance, its label and its place in the save store. Spending and
// earning with the counting label come with the wallet's own work; the shell only keeps the
// balance and shows it.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace mf {
class Text;

class Coins : public Component {
  public:
    static inline Coins* Instance = nullptr;

    float _coin = 20000.0f;
    Ref<Text> coinField;

    void Increase(float x);
    bool CheckCoins(double x) const { return double(_coin) - x >= 0.0; }
    void InitialValue();
    void Load();
    void Save();

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
};
} // namespace mf
