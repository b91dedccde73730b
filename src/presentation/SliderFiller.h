#pragma once
// Hides a slider's fill while the slider sits at its minimum, where a sliver of fill would read
// as "a little" rather than "none".
#include "platform/core/Component.h"

namespace mf {
class GameObject;
class Slider;

class SliderFiller : public Component {
  public:
    float threshold = 0.05f;
    Slider* slider = nullptr;
    GameObject* filler = nullptr;
    float sliderValue = 0.012f;
    bool changed = false;

    void Start() override;
    void Update() override;
};
} // namespace mf
