#include "defence/DamageTexts.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "state/NumberFormat.h"

namespace mf {
void DamageTexts::Awake() {
    Instance.Publish(this);
}

void DamageTexts::Start() {
    textFields.clear();
    for (GameObject* child : gameObject()->children())
        if (auto* t = child->GetComponent<Text>()) textFields.emplace_back(t);
}

void DamageTexts::FindAvailableTextField(Vec2 position, float value, bool showEarningColor) {
    Text* text = nullptr;
    for (const Ref<Text>& t : textFields)
        if (t && !t->gameObject()->activeSelf()) {
            text = t.get();
            break;
        }
    if (!text) return;
    GameObject* o = text->gameObject();
    // World texts draw over everything, so there is no depth to bring them forward by; they
    // rise 0.4 units as they fade.
    const Vec2 end = position + Vec2{0.0f, 0.4f};
    text->text = (showEarningColor ? "+$" : "-") + ToKMB(double(value));
    text->color = showEarningColor ? earningColor : decreaseDamage;
    o->SetPosition(position);
    o->localScale = {1.0f, 1.0f};
    o->SetActive(true);
    scene().tweens.Alpha(o, 0.0f, RiseSeconds).SetOwner(this);
    scene().tweens.Scale(o, {1.5f, 1.5f}, RiseSeconds).SetOwner(this);
    // Made last, so it finishes after the other two in the same frame and its reset sticks.
    Ref<GameObject> ref = o;
    scene().tweens.Move(o, end, RiseSeconds).SetOwner(this).OnComplete([ref] {
        if (GameObject* t = ref.get()) {
            t->SetActive(false);
            t->localScale = {1.0f, 1.0f};
        }
    });
    scene().time.timeScale = 1.0f;
}

int DamageTexts::Shown() const {
    int n = 0;
    for (const Ref<Text>& t : textFields)
        if (t && t->gameObject()->activeSelf()) ++n;
    return n;
}
} // namespace mf
