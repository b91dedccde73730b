#pragma once
// The UI toolkit's controls: button, toggle, slider and a vertical scrolling list. Each one
// receives the pointer from the UI event system, which serves the UI before the world.
#include "platform/core/Component.h"
#include "platform/core/Scene.h"

#include <functional>
#include <map>
#include <string>

namespace mf {
class UIBehaviour : public Component {
  public:
    virtual bool WantsClick() const { return false; }
    virtual bool WantsDrag() const { return false; }
    virtual void OnPointerDown(Vec2 /*screen*/) {}
    virtual void OnPointerUp(Vec2 /*screen*/) {}
    virtual void OnPointerClick(Vec2 /*screen*/) {}
    virtual void OnDrag(Vec2 /*screen*/, Vec2 /*delta*/) {}
};

// Listeners are kept by id so one can be removed without the others.
template <typename... Args> class Event {
  public:
    using Id = int;
    Id AddListener(std::function<void(Args...)> fn) {
        listeners_[next_] = std::move(fn);
        return next_++;
    }
    void RemoveListener(Id id) { listeners_.erase(id); }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t ListenerCount() const { return listeners_.size(); }
    void Invoke(Args... args) {
        // A listener may add or remove listeners: call a snapshot.
        auto copy = listeners_;
        for (auto& [id, fn] : copy)
            if (listeners_.count(id)) fn(args...);
    }

  private:
    std::map<Id, std::function<void(Args...)>> listeners_;
    Id next_ = 1;
};

class Button : public UIBehaviour {
  public:
    Event<> onClick;
    bool interactable = true;
    // Presses the button as a tap would (scripts and tests).
    bool Press();
    bool WantsClick() const override { return true; }
    void OnPointerDown(Vec2) override;
    void OnPointerUp(Vec2) override;
    void OnPointerClick(Vec2) override { Press(); }

  private:
    Vec2 restScale_{1, 1};
    bool pressed_ = false;
};

class Toggle : public UIBehaviour {
  public:
    Event<bool> onValueChanged;
    bool interactable = true;
    bool isOn() const { return isOn_; }
    void SetIsOn(bool on, bool notify = true);
    // The object shown while the toggle is on (its check mark), if any.
    GameObject* graphic = nullptr;
    bool WantsClick() const override { return true; }
    void OnPointerClick(Vec2) override;
    void Start() override;

  private:
    bool isOn_ = true;
};

// A horizontal slider from 0 to 1; its fill image (if set) shows the value.
class Slider : public UIBehaviour {
  public:
    Event<float> onValueChanged;
    float value() const { return value_; }
    void SetValue(float v, bool notify = true);
    GameObject* fill = nullptr;   // an Image whose fillAmount follows the value
    GameObject* handle = nullptr; // moved along the slider
    bool WantsClick() const override { return true; }
    bool WantsDrag() const override { return true; }
    void OnPointerDown(Vec2 screen) override { SetFromScreen(screen); }
    void OnDrag(Vec2 screen, Vec2) override { SetFromScreen(screen); }
    void Start() override { SetValue(value_, false); }

  private:
    void SetFromScreen(Vec2 screen);
    float value_ = 1.0f;
};

// A vertical list: children of `content` are stacked from the top with `spacing` between
// them, and a drag or the mouse wheel over it scrolls the content inside the list's (masked)
// rectangle. Children on their way out (destroyed this frame) no longer take a place.
class ScrollList : public UIBehaviour {
  public:
    GameObject* content = nullptr;
    float spacing = 20;
    float paddingTop = 20;
    // Off: the list stays where it is put (SetScroll still moves it).
    bool vertical = true;
    // The last item may be scrolled up to the top of the list, leaving room under it.
    bool lastItemReachesTop = false;
    // Pixels one notch of the wheel scrolls.
    float wheelStep = 120;
    bool WantsDrag() const override { return true; }
    void OnDrag(Vec2, Vec2 delta) override;
    void Layout();
    void Update() override;
    float scroll() const { return scroll_; }
    void SetScroll(float s);
    float ContentHeight() const;
    float MaxScroll() const;

  private:
    float scroll_ = 0; // pixels scrolled down from the top
};

// Routes the pointer to the UI before the world.
class UIEventSystem final : public SceneSystem {
  public:
    void BeforeUpdate(Scene& scene) override;
    // The UI element the pointer is over (the topmost raycast target), or null.
    static GameObject* Raycast(const Scene& scene, Vec2 screen);

  private:
    Ref<UIBehaviour> press_, drag_;
    Vec2 pressAt_{0, 0}, last_{0, 0};
    bool dragging_ = false;
};
} // namespace mf
