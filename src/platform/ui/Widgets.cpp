/*
 * Implements the button, toggle, slider and scrolling list, and routes the pointer to them. On a
 * press, UIEventSystem finds the topmost element under the pointer and climbs its parents to the
 * nearest handlers that want a click and a drag, which may be two different widgets. Both are
 * remembered until release: movement goes to the drag handler, and a release over the press
 * handler becomes a click. The list positions its children anew in each Update, from the scroll
 * offset that dragging and the wheel change.
 */
#include "platform/ui/Widgets.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace mf {
// Fires onClick without any pointer events, so the button does not shrink. The result tells
// whether the click went through.
bool Button::Press() {
    if (!interactable || !isActiveAndEnabled()) return false;
    onClick.Invoke();
    return true;
}

void Button::OnPointerDown(Vec2) {
    // A second press must not get past here: it would store the shrunken scale as the rest scale,
    // and the button would stay small.
    if (!interactable || pressed_) return;
    pressed_ = true;
    restScale_ = gameObject()->localScale;
    gameObject()->localScale = restScale_ * 0.94f;
}

void Button::OnPointerUp(Vec2) {
    // interactable is not checked, so a button disabled while held down still gets its scale back.
    if (!pressed_) return;
    pressed_ = false;
    gameObject()->localScale = restScale_;
}

// Listeners are called even when the state does not change; pass notify as false to set it
// silently.
void Toggle::SetIsOn(bool on, bool notify) {
    isOn_ = on;
    if (graphic) graphic->SetActive(on);
    if (notify) onValueChanged.Invoke(on);
}

void Toggle::OnPointerClick(Vec2) {
    if (interactable) SetIsOn(!isOn_);
}

// Brings the graphic in line with the initial state without calling listeners.
void Toggle::Start() {
    if (graphic) graphic->SetActive(isOn_);
}

void Slider::SetValue(float v, bool notify) {
    value_ = Clamp01(v);
    if (fill)
        if (auto* img = fill->GetComponent<Image>()) img->fillAmount = value_;
    if (handle)
        if (auto* rt = gameObject()->rectTransform())
            handle->localPosition.x = (value_ - rt->pivot.x) * rt->size.x;
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetFromScreen(Vec2 screen) {
    const RectTransform* rt = gameObject()->rectTransform();
    if (!rt) return;
    const Rect r = rt->ScreenRect();
    // Guards the division below. Points beyond either end need no check, since SetValue clamps to
    // 0..1.
    if (r.w <= 0) return;
    SetValue((screen.x - r.x) / r.w);
}

namespace {
// The items that take a place in the list: shown, laid out, and not on their way out.
bool Listed(const GameObject* ch) {
    return ch->activeSelf() && !ch->IsDestroyed() && ch->rectTransform();
}
} // namespace

// Spacing is counted after every item, the last included: two items of 100 with spacing 10 and
// paddingTop 20 give 240.
float ScrollList::ContentHeight() const {
    if (!content) return 0;
    float h = paddingTop;
    for (GameObject* ch : content->children())
        if (Listed(ch)) h += ch->rectTransform()->size.y + spacing;
    return h;
}

float ScrollList::MaxScroll() const {
    const RectTransform* rt = gameObject()->rectTransform();
    const float view = rt ? rt->size.y : 0;
    float end = ContentHeight() - view;
    if (lastItemReachesTop && content) {
        const GameObject* last = nullptr;
        for (GameObject* ch : content->children())
            if (Listed(ch)) last = ch;
        // The scroll that brings the last item to where the first one rests. With heights 100,
        // spacing 10 and padding 20 that is 240 - 20 - 100 - 10 = 110, even if the view would
        // otherwise allow less.
        if (last) end = std::max(end, ContentHeight() - paddingTop - last->rectTransform()->size.y - spacing);
    }
    // Content shorter than the view gives a negative end. Zero stops it scrolling and keeps
    // SetScroll's clamp bounds in order.
    return std::max(0.0f, end);
}

void ScrollList::SetScroll(float s) {
    scroll_ = std::clamp(s, 0.0f, MaxScroll());
}

void ScrollList::OnDrag(Vec2, Vec2 delta) {
    if (vertical) SetScroll(scroll_ - delta.y); // finger up: content up
}

void ScrollList::Update() {
    const Input& in = scene().input;
    if (vertical && in.WheelDelta() != 0) {
        const RectTransform* rt = gameObject()->rectTransform();
        // Wheel away from the player: back towards the top.
        if (rt && rt->ScreenRect().Contains(in.PointerScreen()))
            SetScroll(scroll_ - in.WheelDelta() * wheelStep);
    }
    // Runs whether or not the list scrolled, so items shown, hidden or resized since the last
    // update close up by themselves.
    Layout();
}

void ScrollList::Layout() {
    const RectTransform* rt = gameObject()->rectTransform();
    if (!content || !rt) return;
    // Items hang from the top edge of the list, one under the other.
    float y = rt->size.y * (1 - rt->pivot.y) - paddingTop + scroll_;
    for (GameObject* ch : content->children()) {
        // Must be the same test as in ContentHeight, or the scroll range would not match what is
        // laid out.
        if (!Listed(ch)) continue;
        RectTransform* crt = ch->rectTransform();
        crt->anchor = {0.5f, 0.5f};
        const float h = crt->size.y;
        // y is the item's top edge, but localPosition places its pivot: 50 lower for a height of
        // 100 and a pivot of 0.5.
        ch->localPosition = {0, y - h * (1 - crt->pivot.y)};
        y -= h + spacing;
    }
}

namespace {
struct Hit {
    GameObject* obj = nullptr;
};

// Walks a canvas in reverse drawing order so that the topmost element answers first.
GameObject* HitInTree(GameObject* o, Vec2 screen) {
    if (!o->activeSelf() || o->IsDestroyed()) return nullptr;
    const RectTransform* rt = o->rectTransform();
    // Outside a mask the whole subtree is skipped, so items scrolled out of view cannot be
    // pressed.
    if (rt && o->GetComponent<RectMask>() && !rt->ScreenRect().Contains(screen)) return nullptr;
    const auto& kids = o->children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        if (GameObject* h = HitInTree(*it, screen)) return h;
    // Without a rectangle the object cannot be hit itself, but its children have already had their
    // turn.
    if (!rt) return nullptr;
    for (auto& c : o->components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (g && g->enabled() && g->raycastTarget && rt->ScreenRect().Contains(screen)) return o;
    }
    return nullptr;
}

// Climbs from the hit object to the nearest enabled behaviour that want accepts. This is how a
// press on a button's icon reaches the button, and a drag begun there reaches the list around it.
template <typename Pred> UIBehaviour* FindHandler(GameObject* o, Pred want) {
    for (; o; o = o->parent()) {
        for (auto& c : o->components()) {
            auto* b = dynamic_cast<UIBehaviour*>(c.get());
            if (b && b->isActiveAndEnabled() && want(*b)) return b;
        }
    }
    return nullptr;
}
} // namespace

GameObject* UIEventSystem::Raycast(const Scene& scene, Vec2 screen) {
    std::vector<GameObject*> canvases;
    for (GameObject* r : scene.roots())
        if (r->activeSelf() && r->GetComponent<Canvas>()) canvases.push_back(r);
    // Highest sortingOrder first, so the canvas drawn on top answers first. Only roots are sorted;
    // a nested canvas is walked as part of its parent's tree.
    std::stable_sort(canvases.begin(), canvases.end(), [](GameObject* a, GameObject* b) {
        return a->GetComponent<Canvas>()->sortingOrder > b->GetComponent<Canvas>()->sortingOrder;
    });
    for (GameObject* c : canvases)
        if (GameObject* h = HitInTree(c, screen)) return h;
    return nullptr;
}

void UIEventSystem::BeforeUpdate(Scene& scene) {
    Input& in = scene.input;
    const Vec2 p = in.PointerScreen();
    if (in.PointerDown()) {
        GameObject* hit = Raycast(scene, p);
        // Any hit counts as captured, even a plain image with no handler.
        in.SetUICaptured(hit != nullptr);
        press_ = Ref<UIBehaviour>(hit ? FindHandler(hit, [](const UIBehaviour& b) { return b.WantsClick(); })
                                      : nullptr);
        drag_ = Ref<UIBehaviour>(hit ? FindHandler(hit, [](const UIBehaviour& b) { return b.WantsDrag(); })
                                     : nullptr);
        pressAt_ = last_ = p;
        dragging_ = false;
        if (press_)
            press_->OnPointerDown(p);
        else if (drag_)
            drag_->OnPointerDown(p);
    }
    // The frame of the press is left out, as last_ was only just set to the same point.
    if (in.PointerHeld() && !in.PointerDown() && (p.x != last_.x || p.y != last_.y)) {
        if (drag_) {
            // Distance is taken from the press point, not the previous frame, so a slow drag also
            // adds up to the 24 pixels.
            if (!dragging_ && Vec2::Distance(p, pressAt_) > 24.0f) {
                dragging_ = true;
                // A drag that scrolls a list is not a tap on the button under it.
                if (press_ && press_.get() != drag_.get()) {
                    // Releases the button's pressed look; with press_ cleared, no click follows on
                    // release.
                    press_->OnPointerUp(p);
                    press_ = nullptr;
                }
            }
            // A widget that is both press and drag handler follows the pointer at once, without
            // waiting for the threshold.
            if (dragging_ || drag_.get() == press_.get()) drag_->OnDrag(p, p - last_);
        }
        // Updated below the threshold too, so a list starts moving with the latest step instead of
        // jumping the whole 24 pixels.
        last_ = p;
    }
    if (in.PointerUp()) {
        if (UIBehaviour* b = press_.get()) {
            b->OnPointerUp(p);
            GameObject* hit = Raycast(scene, p);
            bool over = false;
            // The topmost element may be a child of the pressed widget, such as its label, so the
            // widget is looked for among the hit's ancestors.
            for (GameObject* o = hit; o; o = o->parent())
                if (o == b->gameObject()) over = true;
            if (over && b->isActiveAndEnabled()) b->OnPointerClick(p);
        }
        press_ = nullptr;
        drag_ = nullptr;
    }
}
} // namespace mf
