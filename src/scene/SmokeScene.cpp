/*
 * Builds a small scene that tries out sprites, tweens, a per-frame component, the canvas and a
 * click, without any game data. A click runs the button's listener, which calls the counter, which
 * rewrites the label. The snapshot finds the counter again through the button's name, so the name
 * must match in both callbacks.
 */
#include "scene/SmokeScene.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Atlas.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

#include <nlohmann/json.hpp>

#include <cstdio>

namespace mf {
namespace {
// The label must be set before the first tap, as Tap writes to it directly.
class SmokeCounter : public Component {
  public:
    Text* label = nullptr;
    int taps = 0;
    void Tap() {
        ++taps;
        label->text = "Taps: " + std::to_string(taps);
    }
};

class Spinner : public Component {
  public:
    // Scaled by the frame time, so the turn is 90 a second at any frame rate: a frame of 0.02 s
    // adds 1.8.
    void Update() override { gameObject()->localRotation += 90.0f * scene().time.deltaTime; }
};

GameObject* MakeImage(Scene& s, GameObject* parent, const std::string& name, const std::string& sprite,
                      Vec2 size, Vec2 pos, Color c = Color::White()) {
    GameObject* o = s.CreateObject(name, parent);
    o->AddComponent<RectTransform>(size);
    o->AddComponent<Image>(sprite, c);
    o->localPosition = pos;
    return o;
}
} // namespace

SceneBuild SmokeScene() {
    SceneBuild b;
    b.build = [](Scene& s, std::string*) {
        SortingLayers::SetOrder({"Background", "Default", "Front"});
        const Atlas& atlas = Atlas::Main();
        // Gives an empty name for a sprite the atlas lacks, so the scene is built with incomplete
        // art too.
        auto sprite = [&](const std::string& name) { return atlas.Find(name) ? name : std::string(); };
        GameObject* sky = s.CreateObject("Sky");
        sky->AddComponent<SpriteRenderer>(sprite("background_street"), 0, 0);
        sky->localPosition = {0, 4.8f};
        GameObject* yard = s.CreateObject("Yard");
        yard->AddComponent<SpriteRenderer>(sprite("board_background"), 0, 0);
        yard->localPosition = {0, -4.8f};
        for (int i = 0; i < 5; ++i) {
            GameObject* w = s.CreateObject("Weapon" + std::to_string(i + 1));
            char name[32];
            // The step of 7 spreads the picks over the catalog: weapon_01, weapon_08, weapon_15,
            // weapon_22 and weapon_29.
            std::snprintf(name, sizeof name, "weapon_%02d", i * 7 + 1);
            w->AddComponent<SpriteRenderer>(sprite(name), 1, i);
            // Steps of 2 from -4 to 4 keep the five centred on x = 0.
            w->localPosition = {-4.0f + 2.0f * float(i), -3.0f};
            if (i == 2) w->AddComponent<Spinner>();
            s.tweens.Scale(w, {1.2f, 1.2f}, 1.0f).SetEase(Ease::InOutSine);
        }
        GameObject* canvas = Canvas::Create(s, "Canvas", 0);
        GameObject* title = s.CreateObject("Title", canvas);
        title->AddComponent<RectTransform>(Vec2{1000, 140}, Vec2{0.5f, 1.0f});
        title->localPosition = {0, -120};
        auto* t = title->AddComponent<Text>("MERGEFRONT", 110, Color::Rgb(255, 214, 90));
        t->outline = true;
        GameObject* button =
            MakeImage(s, canvas, "SmokeButton", sprite("button_green"), {420, 150}, {0, -600},
                      sprite("button_green").empty() ? Color::Rgb(70, 180, 80) : Color::White());
        auto* btn = button->AddComponent<Button>();
        GameObject* label = s.CreateObject("Label", button);
        label->AddComponent<RectTransform>(Vec2{420, 150});
        auto* lt = label->AddComponent<Text>("Taps: 0", 64);
        lt->outline = true;
        auto* counter = button->AddComponent<SmokeCounter>();
        counter->label = lt;
        // The counter is a component of the button's own object, so the captured pointer and the
        // listener have the same owner.
        btn->onClick.AddListener([counter] { counter->Tap(); });
        return true;
    };
    // Without the button the snapshot reports 0 taps instead of failing.
    b.snapshot = [](const Scene& s) {
        nlohmann::json j;
        GameObject* button = s.FindIncludingInactive("SmokeButton");
        auto* c = button ? button->GetComponent<SmokeCounter>() : nullptr;
        j["scene"] = "smoke";
        j["taps"] = c ? c->taps : 0;
        j["objects"] = s.ObjectCount();
        return j;
    };
    return b;
}
} // namespace mf
