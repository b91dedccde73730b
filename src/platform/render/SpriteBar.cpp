#include "platform/render/SpriteBar.h"

#include "platform/core/GameObject.h"

#include <algorithm>

namespace mf {
void SpriteBar::SetFill(float amount) {
    fill_ = std::clamp(amount, 0.0f, 1.0f);
    Apply();
}

void SpriteBar::Update() {
    // A tween writes the amount directly; the fill follows it here.
    if (fill_ != applied_) Apply();
}

void SpriteBar::Apply() {
    fill_ = std::clamp(fill_, 0.0f, 1.0f);
    applied_ = fill_;
    GameObject* f = gameObject()->child(0);
    if (!f) return;
    f->localScale.x = fill_;
    f->localPosition.x = -width * (1.0f - fill_) / 2.0f;
}
} // namespace mf
