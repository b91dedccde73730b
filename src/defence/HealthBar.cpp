#include "defence/HealthBar.h"

#include "defence/Zombie.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"

namespace mf {
void HealthBar::Start() {
    GameObject* above = gameObject()->parent();
    if (auto* zombie = above ? above->GetComponent<mf::Zombie>() : nullptr)
        maxHealthZombie = zombie->property.health;
}

void HealthBar::SetHealthBar(float damage) {
    StartRoutine(Show());
    // A bar without its fill, or a zombie that started with no health, changes nothing: the
    // zombie's own health is what counts.
    Image* image = fill.get();
    if (!image || !(maxHealthZombie > 0.0f)) return;
    image->fillAmount = Clamp01(image->fillAmount - damage / maxHealthZombie);
}

Routine HealthBar::Show() {
    Ref<GameObject> shown = bar;
    if (!shown || shown->activeSelf()) co_return;
    shown->SetActive(true);
    co_await Wait(1.0f);
    if (shown) shown->SetActive(false);
}
} // namespace mf
