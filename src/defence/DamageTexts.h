#pragma once
// The floating numbers of the street: a pool of world texts (the children of this object) that
// show a hit's damage, a pass's loss or a kill's payout, rising and fading over 1.5 s.
#include "platform/core/Component.h"
#include "platform/core/Published.h"
#include "platform/core/Ref.h"

#include <vector>

namespace mf {
class Text;

class DamageTexts : public Component {
  public:
    static inline Published<DamageTexts> Instance{"DamageTexts"};
    static constexpr float RiseSeconds = 1.5f;

    // Every child's text, hidden ones included, in child order.
    std::vector<Ref<Text>> textFields;
    Color decreaseDamage = Color::Rgb(255, 86, 70);
    Color earningColor = Color::Rgb(255, 214, 64);
    Ref<Text> textField; // not read

    // "+$2K" in the earning colour or "-70" in the damage colour, from the first hidden text;
    // nothing when every one is in use.
    void FindAvailableTextField(Vec2 position, float value, bool showEarningColor);
    // Texts on screen now.
    int Shown() const;

    void Awake() override;
    void Start() override;
};
} // namespace mf
