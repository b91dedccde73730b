/*
 * Runs timed changes of an object's position, scale, colour, alpha or fill, or of a number handed
 * to a setter. The manager's factory methods append a tween to its list, and Tick then steps the
 * tweens in that order, going through the delay, the capture of the start value, easing and
 * writing. Tick and both Kill methods share the dead mark: stopping a tween only sets it, and the
 * sweep at the end of Tick removes the marked ones.
 */
#include "platform/core/Tween.h"

#include "platform/core/GameObject.h"
#include "platform/core/Graphic.h"

#include <algorithm>
#include <cmath>

namespace mf {
// Maps progress, clamped to 0..1, to an eased fraction. The Back curves leave that range on the
// way: OutBack at t = 0.5 gives about 1.088.
float ApplyEase(Ease ease, float t) {
    t = Clamp01(t);
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return t * (2 - t);
    case Ease::InOutQuad:
        // Both halves give 0.5 at t = 0.5, so the curve has no jump there.
        return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case Ease::OutCubic: {
        const float u = t - 1;
        return u * u * u + 1;
    }
    case Ease::InOutSine:
        return -(std::cos(Pi * t) - 1) / 2;
    case Ease::OutBack: {
        const float c1 = 1.70158f, c3 = c1 + 1, u = t - 1;
        return 1 + c3 * u * u * u + c1 * u * u;
    }
    case Ease::InBack: {
        const float c1 = 1.70158f, c3 = c1 + 1;
        return c3 * t * t * t - c1 * t * t;
    }
    case Ease::OutBounce: {
        const float n1 = 7.5625f, d1 = 2.75f;
        if (t < 1 / d1) return n1 * t * t;
        if (t < 2 / d1) {
            // Shifts t so that this arc has its lowest point, 0.75, at 1.5 / 2.75; it is back at 1
            // at both ends, where it meets its neighbours.
            t -= 1.5f / d1;
            return n1 * t * t + 0.75f;
        }
        if (t < 2.5f / d1) {
            t -= 2.25f / d1;
            return n1 * t * t + 0.9375f;
        }
        t -= 2.625f / d1;
        return n1 * t * t + 0.984375f;
    }
    }
    return t;
}

Tween& Tween::SetOwner(Component* owner) {
    owner_ = Ref<Component>(owner);
    // Remembered apart from the reference, so that Step can tell an owner that has gone from one
    // never set.
    hasOwner_ = owner != nullptr;
    return *this;
}

// Looks the graphic up once and keeps it; while none is found, each call searches again.
Graphic* Tween::TargetGraphic() {
    if (Graphic* g = graphic_.get()) return g;
    GameObject* o = target_.get();
    Graphic* g = o ? o->GetComponent<Graphic>() : nullptr;
    graphic_ = Ref<Graphic>(g);
    return g;
}

void Tween::CaptureStart() {
    GameObject* o = target_.get();
    if (!o) return;
    Graphic* g = TargetGraphic();
    switch (kind_) {
    case Kind::Move:
        fromV_ = o->position();
        break;
    case Kind::LocalMove:
        fromV_ = o->localPosition;
        break;
    case Kind::Scale:
        fromV_ = o->localScale;
        break;
    case Kind::Color:
        if (g) fromC_ = g->color;
        break;
    case Kind::Alpha:
        if (g) fromF_ = g->color.a;
        break;
    case Kind::Fill:
        if (g && g->FillAmountPtr()) fromF_ = *g->FillAmountPtr();
        break;
    case Kind::Float:
        // The start value was already given to TweenManager::Float.
        break;
    }
}

// At t of 1 or more the target itself is written, so no rounding from the interpolation remains in
// the final value.
void Tween::Apply(float t) {
    GameObject* o = target_.get();
    if (!o) return;
    const float e = t >= 1.0f ? 1.0f : ApplyEase(ease_, t);
    Graphic* g =
        (kind_ == Kind::Color || kind_ == Kind::Alpha || kind_ == Kind::Fill) ? TargetGraphic() : nullptr;
    switch (kind_) {
    case Kind::Move:
        o->SetPosition(t >= 1.0f ? toV_ : Vec2::Lerp(fromV_, toV_, e));
        break;
    case Kind::LocalMove:
        o->localPosition = t >= 1.0f ? toV_ : Vec2::Lerp(fromV_, toV_, e);
        break;
    case Kind::Scale:
        o->localScale = t >= 1.0f ? toV_ : Vec2::Lerp(fromV_, toV_, e);
        break;
    case Kind::Color:
        if (g) g->color = t >= 1.0f ? toC_ : Color::Lerp(fromC_, toC_, e);
        break;
    case Kind::Alpha:
        if (g) g->color.a = t >= 1.0f ? toF_ : Lerp(fromF_, toF_, e);
        break;
    case Kind::Fill:
        if (g && g->FillAmountPtr()) *g->FillAmountPtr() = t >= 1.0f ? toF_ : Lerp(fromF_, toF_, e);
        break;
    case Kind::Float:
        if (setter_) setter_(t >= 1.0f ? toF_ : Lerp(fromF_, toF_, e));
        break;
    }
}

// Returns true when the tween is over, either at its end or because its target or owner has gone;
// Tick tells the two apart.
bool Tween::Step(float dt) {
    if (!target_ || (hasOwner_ && !owner_)) return true; // gone: stop without a callback
    if (delay_ > 0) {
        delay_ -= dt;
        if (delay_ > 0) return false;
        // The part of the step beyond the delay counts as running time: with 0.1 s of delay left
        // and a step of 0.25 s, 0.15 s goes into elapsed_.
        dt = -delay_;
        delay_ = 0;
    }
    // The start is read only once the delay is over, so the tween sets off from wherever the
    // object is by then.
    if (!started_) {
        started_ = true;
        CaptureStart();
    }
    elapsed_ += dt;
    // A zero duration ends on the first step after the delay, without a division by zero.
    const float t = duration_ <= 0 ? 1.0f : elapsed_ / duration_;
    Apply(std::min(t, 1.0f));
    return t >= 1.0f;
}

// A negative duration becomes zero. The returned reference holds until a Tick sweeps the finished
// or killed tween out.
Tween& TweenManager::Make(Tween::Kind kind, GameObject* obj, float duration) {
    auto t = std::make_unique<Tween>();
    t->id_ = nextId_++;
    t->kind_ = kind;
    t->target_ = Ref<GameObject>(obj);
    t->duration_ = std::max(0.0f, duration);
    tweens_.push_back(std::move(t));
    return *tweens_.back();
}

Tween& TweenManager::Move(GameObject* obj, Vec2 target, float duration) {
    Tween& t = Make(Tween::Kind::Move, obj, duration);
    t.toV_ = target;
    return t;
}
// Works on localPosition directly, where Move goes through position() and SetPosition.
Tween& TweenManager::LocalMove(GameObject* obj, Vec2 target, float duration) {
    Tween& t = Make(Tween::Kind::LocalMove, obj, duration);
    t.toV_ = target;
    return t;
}
Tween& TweenManager::Scale(GameObject* obj, Vec2 target, float duration) {
    Tween& t = Make(Tween::Kind::Scale, obj, duration);
    t.toV_ = target;
    return t;
}
Tween& TweenManager::ColorTo(GameObject* obj, Color target, float duration) {
    Tween& t = Make(Tween::Kind::Color, obj, duration);
    t.toC_ = target;
    return t;
}
Tween& TweenManager::Alpha(GameObject* obj, float target, float duration) {
    Tween& t = Make(Tween::Kind::Alpha, obj, duration);
    t.toF_ = target;
    return t;
}
Tween& TweenManager::Fill(GameObject* obj, float target, float duration) {
    Tween& t = Make(Tween::Kind::Fill, obj, duration);
    t.toF_ = target;
    return t;
}
// The object is not changed here, but it ties the tween to a lifetime: once it has gone the setter
// is no longer called, and Kill finds the tween by it.
Tween& TweenManager::Float(GameObject* obj, float from, float to, float duration,
                           std::function<void(float)> setter) {
    Tween& t = Make(Tween::Kind::Float, obj, duration);
    t.fromF_ = from;
    t.toF_ = to;
    t.setter_ = std::move(setter);
    return t;
}

// With complete set, each tween jumps to its end value, even one still in its delay, unless its
// owner has gone. Returns how many were stopped, those included.
int TweenManager::Kill(GameObject* obj, bool complete) {
    // Only the tweens the object has now are stopped. A setter or a completion callback may start
    // the next step of a sequence (appended past `count`, so it keeps running) or kill other
    // tweens (marked dead, so they are skipped). Tweens are held by pointer: the vector may
    // reallocate under the loop, a Tween never moves.
    int n = 0;
    std::vector<std::function<void()>> callbacks;
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        Tween* t = tweens_[i].get();
        if (t->dead_ || t->target_.get() != obj) continue;
        // Marked before Apply, so a setter that calls Kill for the same object does not reach this
        // tween again.
        t->dead_ = true;
        ++n;
        if (complete && !(t->hasOwner_ && !t->owner_)) {
            if (!t->started_) t->CaptureStart();
            t->Apply(1.0f);
            if (t->onComplete_) callbacks.push_back(std::move(t->onComplete_));
        }
    }
    // Callbacks run once every tween has reached its end, in the order the tweens were started.
    for (auto& cb : callbacks)
        cb();
    return n;
}

// Stops the tween where it is, with no end value and no callback; an unknown id does nothing.
void TweenManager::Kill(TweenId id) {
    for (auto& t : tweens_)
        if (t->id_ == id) t->dead_ = true;
}

bool TweenManager::IsTweening(GameObject* obj) const {
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [obj](auto& t) { return t->Live() && t->target_.get() == obj; });
}

size_t TweenManager::Count() const {
    return size_t(std::count_if(tweens_.begin(), tweens_.end(), [](auto& t) { return t->Live(); }));
}

void TweenManager::Tick(float dt, float realDt) {
    // Callbacks may start new tweens (appended) or kill others (marked dead).
    const size_t n = tweens_.size();
    // Tweens appended during the loop lie past n and get their first step in the next Tick.
    for (size_t i = 0; i < n; ++i) {
        Tween* t = tweens_[i].get();
        if (t->dead_) continue;
        if (t->Step(t->realtime_ ? realDt : dt)) {
            // Checked after Step, since the setter it ran may itself have made the target or owner
            // go.
            const bool finished = t->target_ && (!t->hasOwner_ || t->owner_);
            t->dead_ = true;
            if (finished && t->onComplete_) {
                auto cb = std::move(t->onComplete_);
                cb();
            }
        }
    }
    // Erasing waits until the loop is over, because it would shift the indexes and free a tween
    // whose setter or callback is still running.
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](auto& t) { return t->dead_; }),
                  tweens_.end());
}
} // namespace mf
