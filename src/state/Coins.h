#pragma once
// The coin wallet: the balance, its label and its place in the save store. A change lands in
// the balance at once and is then counted out on the label in 20 short steps, so a check made
// during the count already sees the new balance.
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

    float _coin = 20000.0f;
    Ref<Text> coinField;
    // The coin icon beside the label; it pulses with the label when coins come in.
    Ref<GameObject> imageCoins;

    void Increase(float x);
    // A payment larger than the balance empties it; it never goes below 0.
    void Decrease(float x);
    bool CheckCoins(double x) const { return double(_coin) - x >= 0.0; }
    void InitialValue();
    void Load();
    void Save();
    void Izadji();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

  private:
    Routine SetValuee(float number, bool increase);
    void Pulse(GameObject* o);
};
} // namespace mf
