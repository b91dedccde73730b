#pragma once
// GameObject: a named node of the scene tree with a tag, a physics layer, an active flag, a 2D
// transform (local position, rotation in degrees, scale) and its components. Children are
// ordered: "child k" is children()[k]. Objects are created through the Scene.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace mf {
class RectTransform;

class GameObject {
  public:
    GameObject(Scene& scene, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Scene& scene() const { return *scene_; }

    // ---- active flags ----
    bool activeSelf() const { return activeSelf_; }
    // Its own flag and every ancestor's. Kept up to date by SetActive, SetParent and object
    // creation, so asking costs no walk up the tree (it is asked for every component every frame).
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // ---- hierarchy ----
    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return childView_; }
    GameObject* child(size_t k) const { return k < childView_.size() ? childView_[k] : nullptr; }
    size_t childCount() const { return childView_.size(); }
    // Index among the parent's children (or among the scene roots).
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    // Rises from sibling to sibling in the parent's (or the roots') order; the renderer ties equal
    // sorting orders by scene order with it, without a walk of the tree.
    uint32_t siblingKey() const { return siblingKey_; }
    // When it last moved in the tree (another parent, another place among its siblings), on the
    // scene's count of moves: what is drawn under it takes its new place in the drawing order.
    uint64_t movedAt() const { return movedAt_; }
    // Moves this object under another parent (nullptr: a scene root). With worldPositionStays the
    // object keeps its place on screen.
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    GameObject* FindChild(const std::string& childName) const; // direct children only
    GameObject* FindDescendant(const std::string& name);

    // ---- transform ----
    Vec2 localPosition{0, 0};
    float localRotation = 0; // degrees, counter-clockwise
    Vec2 localScale{1, 1};

    Vec2 position() const; // world position
    void SetPosition(Vec2 world);
    float rotation() const;
    void SetRotation(float worldDegrees);
    Vec2 lossyScale() const;
    // position(), rotation() and lossyScale(), each to the bit, from one walk up the tree.
    struct WorldPose {
        Vec2 position;
        float rotation;
        Vec2 scale;
    };
    WorldPose worldPose() const;
    Vec2 TransformPoint(Vec2 local) const;
    Vec2 InverseTransformPoint(Vec2 world) const;
    RectTransform* rectTransform() const { return rect_; }

    // ---- components ----
    template <typename T, typename... Args> T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    template <typename T> T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (auto* t = GetComponent<T>()) return t;
        for (GameObject* ch : childView_) {
            if (!includeInactive && !ch->activeSelf()) continue;
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <typename T> T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (GameObject* ch : childView_)
            if (includeInactive || ch->activeSelf()) ch->GetComponentsInChildren(out, includeInactive);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    bool IsDestroyed() const { return destroyQueued_; }
    const std::shared_ptr<Lifetime>& LifetimeToken() const { return life_; }

  private:
    friend class Scene;
    friend class RectTransform;
    void Attach(std::unique_ptr<Component> c);
    void RebuildChildView();
    Vec2 AnchorOffset() const;
    void PropagateActive(bool becameActive);
    // Brings the cached flag of this object and its subtree in line with the flags above it.
    void RefreshActiveInHierarchy();

    // What the walks up the tree read (transforms, active flags) sits together, next to the
    // transform fields above, so that a step up touches one cache line.
    Scene* scene_;
    GameObject* parent_ = nullptr;
    RectTransform* rect_ = nullptr;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyQueued_ = false;
    uint32_t siblingKey_ = 0;
    uint32_t nextChildKey_ = 1;
    uint64_t movedAt_ = 0;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<GameObject*> childView_;
    std::vector<std::unique_ptr<Component>> components_;
    std::shared_ptr<Lifetime> life_ = std::make_shared<Lifetime>();
};
} // namespace mf
