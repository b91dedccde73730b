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

    int32_t Diamond = 10;
    Ref<Text> text;

    // Check and payment in one: too few shows the not-enough-diamonds message and changes nothing.
    bool CheckDiamonds(int32_t x);
    bool JustCheckDiamonds(int32_t x) const { return Diamond >= x; }
    void IncreaseDiamonds(int32_t x);
    void SetValue();
    void Load();
    void Save();

    void Awake() override;
    void Start() override;
    void OnDisable() override;
};
} // namespace mf
