#pragma once
// Components: the behaviour attached to a GameObject. The scene calls them in a fixed order:
// every Awake (set-up), then every Start, then each frame FixedUpdate (per physics step),
// Update, and the routines. OnEnable/OnDisable follow the active flags; OnDestroy comes last.
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace mf {
class GameObject;
class Scene;
struct Collision2D;

// What a component is to the renderer, fixed when it is made, so that drawing a frame never asks
// a component's type: the scene keeps the drawn kinds in one flat list, and a canvas or a mask
// coming or going tells the renderer its list needs sorting again.
enum class DrawKind : uint8_t { None, Sprite, Image, Text, Camera, Canvas, Mask };

class Component {
  public:
    virtual ~Component() = default;

    virtual void Awake() {}
    virtual void Start() {}
    // The base versions do nothing, and tell the scene so: it leaves them out of its walks.
    virtual void Update();
    virtual void FixedUpdate();
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
    // Called before the scene is drawn, for a component that asked with Scene::DrawNeeds: work
    // only a picture needs is done here, so frames nobody sees spare it.
    virtual void BeforeDraw() {}

    GameObject* gameObject() const { return owner_; }
    Scene& scene() const;
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Enabled, and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Routines stop when the component is destroyed or its object is deactivated.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    const std::shared_ptr<Lifetime>& LifetimeToken() const { return life_; }
    DrawKind drawKind() const { return drawKind_; }

    Component() = default;

  protected:
    explicit Component(DrawKind kind) : drawKind_(kind) {}

  private:
    friend class GameObject;
    friend class Scene;
    GameObject* owner_ = nullptr;
    std::shared_ptr<Lifetime> life_ = std::make_shared<Lifetime>();
    // Where each of the scene's walks holds it, so it leaves without a search; with the flags
    // below in the space one slot took before, a component is no bigger for having three.
    uint32_t walkSlot_[3] = {};
    bool enabled_ : 1 = true;
    bool awoken_ : 1 = false;
    bool started_ : 1 = false;
    bool enabledCalled_ : 1 = false; // OnEnable delivered and not yet matched by OnDisable
    bool destroyQueued_ : 1 = false;
    DrawKind drawKind_ = DrawKind::None; // in the padding after the flags: no bigger for it
    std::vector<RoutineId> routineIds_;  // its running routines, so stopping them needs no search
};
} // namespace mf
