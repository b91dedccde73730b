#pragma once
// Tweens: small animations of one property towards a target over a duration, each with an
// easing and a completion callback. A step that must start "when that ends" goes in the
// callback. A tween ends exactly on its target and calls back once; it stops silently when
// its object is destroyed.
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace mf {
class GameObject;
class Component;
class Graphic;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutCubic, InOutSine, OutBack, InBack, OutBounce };
float ApplyEase(Ease ease, float t);

using TweenId = uint64_t;

class Tween {
  public:
    enum class Kind { Move, LocalMove, Scale, Color, Alpha, Fill, Float };

    Tween& SetEase(Ease e) {
        ease_ = e;
        return *this;
    }
    Tween& SetDelay(float seconds) {
        delay_ = seconds;
        return *this;
    }
    Tween& OnComplete(std::function<void()> fn) {
        onComplete_ = std::move(fn);
        return *this;
    }
    // Runs on real time, so it goes on while the game speed is changed.
    Tween& SetUpdateRealtime(bool on = true) {
        realtime_ = on;
        return *this;
    }
    // Stops with this component as well as with its object.
    Tween& SetOwner(Component* owner);
    TweenId id() const { return id_; }

  private:
    friend class TweenManager;
    bool Step(float dt); // true when finished
    // Neither killed nor left without its object or owner. One that lost them is dropped at its
    // next step, so destroying an object never has to look through the tweens.
    bool Live() const { return !dead_ && target_ && (!hasOwner_ || owner_); }
    void CaptureStart();
    void Apply(float t);
    Graphic* TargetGraphic();

    TweenId id_ = 0;
    Kind kind_ = Kind::Move;
    Ref<GameObject> target_;
    // The target's first Graphic, looked up again only once it is gone: a component added later
    // comes after it, so it stays the first as long as it lives.
    Ref<Graphic> graphic_;
    Ref<Component> owner_;
    bool hasOwner_ = false;
    Vec2 fromV_, toV_;
    Color fromC_, toC_;
    float fromF_ = 0, toF_ = 0;
    std::function<void(float)> setter_;
    float duration_ = 0, elapsed_ = 0, delay_ = 0;
    Ease ease_ = Ease::OutQuad;
    bool started_ = false, realtime_ = false, dead_ = false;
    std::function<void()> onComplete_;
};

class TweenManager {
  public:
    Tween& Move(GameObject* obj, Vec2 worldTarget, float duration);
    Tween& LocalMove(GameObject* obj, Vec2 localTarget, float duration);
    Tween& Scale(GameObject* obj, Vec2 target, float duration);
    Tween& ColorTo(GameObject* obj, Color target, float duration);
    Tween& Alpha(GameObject* obj, float target, float duration);
    Tween& Fill(GameObject* obj, float target, float duration);
    // A plain number from -> to, handed to the setter each frame (counting labels and such).
    Tween& Float(GameObject* obj, float from, float to, float duration, std::function<void(float)> setter);

    // Stops every tween of the object; with complete, each jumps to its end and calls back first.
    // Tweens started meanwhile by those setters or callbacks (the next step of a sequence) are
    // not stopped: they run on as usual.
    int Kill(GameObject* obj, bool complete = false);
    void Kill(TweenId id);
    bool IsTweening(GameObject* obj) const;
    size_t Count() const;

    void Tick(float dt, float realDt);
    void Clear() { tweens_.clear(); }

  private:
    Tween& Make(Tween::Kind kind, GameObject* obj, float duration);
    std::vector<std::unique_ptr<Tween>> tweens_;
    TweenId nextId_ = 1;
};
} // namespace mf
