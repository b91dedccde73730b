#include "defence/HealthBar.h"

#include "defence/ZombieScript.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"

namespace mf {
void HealthBar::Start() {
    GameObject* above = gameObject()->parent();
    if (auto* zombie = above ? above->GetComponent<ZombieScript>() : nullptr)
        MaxHealthZombie = zombie->property.Health;
}

void HealthBar::SetHealthBar(float damage) {
    StartRoutine(Show());
    // A bar without its fill, or a zombie that started with no health, changes nothing: the
    // zombie's own health is what counts.
    GameObject* bar = gameObject()->child(0);
    GameObject* fill = bar ? bar->child(0) : nullptr;
    Image* image = fill ? fill->GetComponent<Image>() : nullptr;
    if (!image || !(MaxHealthZombie > 0.0f)) return;
    image->fillAmount = Clamp01(image->fillAmount - damage / MaxHealthZombie);
}

Routine HealthBar::Show() {
    Ref<GameObject> bar = gameObject()->child(0);
    if (!bar || bar->activeSelf()) co_return;
    bar->SetActive(true);
    co_await Wait(1.0f);
    if (bar) bar->SetActive(false);
}
} // namespace mf
