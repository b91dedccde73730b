/*
 * Polls the slider each frame and shows or hides the fill when its value has changed.
 */
#include "presentation/SliderFiller.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Widgets.h"

namespace mf {
void SliderFiller::Start() {
    slider = gameObject()->GetComponent<Slider>();
    filler = slider ? slider->fill : nullptr;
    // With the header's starting values, 0.012 is not above 0.05, so the fill begins hidden.
    if (filler) filler->SetActive(sliderValue > threshold);
}

void SliderFiller::Update() {
    if (!slider || slider->value() == sliderValue) return;
    sliderValue = slider->value();
    changed = true;
    if (filler) filler->SetActive(sliderValue > threshold);
}
} // namespace mf
