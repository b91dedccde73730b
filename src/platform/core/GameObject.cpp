#include "platform/core/GameObject.h"

#include "platform/core/Scene.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace mf {
namespace {
Vec2 Rotate(Vec2 v, float degrees) {
    if (degrees == 0) return v;
    const float r = degrees * Pi / 180.0f;
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
} // namespace

GameObject::GameObject(Scene& scene, std::string n) : name(std::move(n)), scene_(&scene) {}

GameObject::~GameObject() {
    life_->alive = false;
    for (auto& c : components_)
        c->life_->alive = false;
}

void GameObject::RefreshActiveInHierarchy() {
    // Flags below an object that keeps its value are right already; nothing runs game code here,
    // so every flag agrees again before any callback can look.
    const bool now = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    for (GameObject* ch : childView_)
        ch->RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    const bool wasActive = activeInHierarchy_;
    activeSelf_ = active;
    RefreshActiveInHierarchy();
    const bool isActive = activeInHierarchy_;
    if (wasActive != isActive) PropagateActive(isActive);
}

void GameObject::PropagateActive(bool becameActive) {
    // The callbacks of this walk may add components or children, move children away or flip the
    // object back. So the walk covers what was here when it began: a component or child added on
    // the way sets itself up through Register (or its own SetParent), a child moved away is no
    // longer ours to switch, and once a callback has flipped the object back, that nested walk
    // has done the work and this one stops.
    const size_t componentCount = components_.size();
    for (size_t i = 0; i < componentCount; ++i) {
        if (activeInHierarchy() != becameActive) return;
        Component* c = components_[i].get();
        if (c->destroyQueued_) continue;
        if (becameActive) {
            scene_->AwakeAndEnable(c);
        } else {
            scene_->StopRoutinesOf(c);
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->OnDisable();
            }
        }
    }
    if (childView_.empty()) return;
    const std::vector<Ref<GameObject>> children(childView_.begin(), childView_.end());
    for (const Ref<GameObject>& ref : children) {
        if (activeInHierarchy() != becameActive) return;
        GameObject* ch = ref.get();
        // Only children whose own flag is on follow their parent.
        if (ch && ch->parent_ == this && ch->activeSelf_) ch->PropagateActive(becameActive);
    }
}

int GameObject::SiblingIndex() const {
    const auto& list = parent_ ? parent_->childView_ : scene_->rootView_;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : int(it - list.begin());
}

void GameObject::SetSiblingIndex(int index) {
    auto& owners = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find_if(owners.begin(), owners.end(), [this](auto& p) { return p.get() == this; });
    if (it == owners.end()) return;
    std::unique_ptr<GameObject> self = std::move(*it);
    owners.erase(it);
    index = std::clamp(index, 0, int(owners.size()));
    owners.insert(owners.begin() + index, std::move(self));
    if (parent_)
        parent_->RebuildChildView();
    else
        scene_->RebuildRootView();
    uint32_t key = 1;
    const uint64_t stamp = ++scene_->moves_;
    for (auto& o : owners) {
        o->siblingKey_ = key++;
        o->movedAt_ = stamp;
    }
    (parent_ ? parent_->nextChildKey_ : scene_->nextRootKey_) = key;
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    for (GameObject* p = newParent; p; p = p->parent_)
        if (p == this) return; // never under our own child
    const Vec2 worldPos = position();
    const float worldRot = rotation();
    const Vec2 worldScale = lossyScale();
    const bool wasActive = activeInHierarchy();
    std::unique_ptr<GameObject> self = scene_->Detach(this);
    parent_ = newParent;
    if (newParent) {
        newParent->children_.push_back(std::move(self));
        newParent->childView_.push_back(this);
    } else {
        scene_->roots_.push_back(std::move(self));
        scene_->rootView_.push_back(this);
    }
    siblingKey_ = newParent ? newParent->nextChildKey_++ : scene_->nextRootKey_++;
    movedAt_ = ++scene_->moves_;
    RefreshActiveInHierarchy();
    if (worldPositionStays) {
        const Vec2 ps = newParent ? newParent->lossyScale() : Vec2{1, 1};
        localScale = {ps.x != 0 ? worldScale.x / ps.x : worldScale.x,
                      ps.y != 0 ? worldScale.y / ps.y : worldScale.y};
        SetRotation(worldRot);
        SetPosition(worldPos);
    }
    const bool isActive = activeInHierarchy_;
    if (wasActive != isActive) PropagateActive(isActive);
}

GameObject* GameObject::FindChild(const std::string& childName) const {
    for (GameObject* ch : childView_)
        if (ch->name == childName) return ch;
    return nullptr;
}

GameObject* GameObject::FindDescendant(const std::string& n) {
    if (name == n) return this;
    for (GameObject* ch : childView_)
        if (GameObject* f = ch->FindDescendant(n)) return f;
    return nullptr;
}

Vec2 GameObject::AnchorOffset() const {
    if (!rect_ || !parent_ || !parent_->rect_) return {0, 0};
    const RectTransform* pr = parent_->rect_;
    return {(rect_->anchor.x - pr->pivot.x) * pr->size.x, (rect_->anchor.y - pr->pivot.y) * pr->size.y};
}

Vec2 GameObject::position() const {
    Vec2 p = localPosition + AnchorOffset();
    if (!parent_) return p;
    return parent_->TransformPoint(p);
}

Vec2 GameObject::TransformPoint(Vec2 local) const {
    // local point of this object -> world
    Vec2 p = local;
    for (const GameObject* o = this; o; o = o->parent_) {
        p = Rotate(p.Scaled(o->localScale), o->localRotation) + o->localPosition + o->AnchorOffset();
    }
    return p;
}

Vec2 GameObject::InverseTransformPoint(Vec2 world) const {
    Vec2 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    p = Rotate(p - localPosition - AnchorOffset(), -localRotation);
    return {localScale.x != 0 ? p.x / localScale.x : p.x, localScale.y != 0 ? p.y / localScale.y : p.y};
}

void GameObject::SetPosition(Vec2 world) {
    Vec2 local = parent_ ? parent_->InverseTransformPoint(world) : world;
    localPosition = local - AnchorOffset();
}

float GameObject::rotation() const {
    float r = 0;
    for (const GameObject* o = this; o; o = o->parent_)
        r += o->localRotation;
    return r;
}

void GameObject::SetRotation(float worldDegrees) {
    localRotation = worldDegrees - (parent_ ? parent_->rotation() : 0.0f);
}

Vec2 GameObject::lossyScale() const {
    Vec2 s{1, 1};
    for (const GameObject* o = this; o; o = o->parent_)
        s = s.Scaled(o->localScale);
    return s;
}

GameObject::WorldPose GameObject::worldPose() const {
    // The three walks of position(), rotation() and lossyScale() side by side: each sum and
    // product is taken in the same order as there.
    Vec2 p = localPosition + AnchorOffset();
    float r = 0;
    r += localRotation;
    Vec2 s{1, 1};
    s = s.Scaled(localScale);
    for (const GameObject* o = parent_; o; o = o->parent_) {
        p = Rotate(p.Scaled(o->localScale), o->localRotation) + o->localPosition + o->AnchorOffset();
        r += o->localRotation;
        s = s.Scaled(o->localScale);
    }
    return {p, r, s};
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    c->owner_ = this;
    if (auto* r = dynamic_cast<RectTransform*>(c.get())) rect_ = r;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    scene_->Register(raw);
}

void GameObject::RebuildChildView() {
    childView_.clear();
    for (auto& ch : children_)
        childView_.push_back(ch.get());
}
} // namespace mf
