/*
 * Passes a component's routine and walk requests to its owner's scene, and turns enabled-flag
 * changes into callbacks.
 */
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace mf {
// Needs owner_, which GameObject::Attach sets after construction, so constructors cannot start
// routines.
Scene& Component::scene() const {
    return owner_->scene();
}

// Reached only by components with nothing to do there: the scene stops asking them.
void Component::Update() {
    if (owner_) owner_->scene().LeaveWalk(Scene::Updates, this);
}
void Component::FixedUpdate() {
    if (owner_) owner_->scene().LeaveWalk(Scene::FixedUpdates, this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyQueued_ && owner_ && owner_->activeInHierarchy();
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Under an inactive object only the flag changes; PropagateActive enables later.
    if (!owner_ || !owner_->activeInHierarchy() || destroyQueued_) return;
    if (on) {
        owner_->scene().AwakeAndEnable(this);
    } else if (enabledCalled_) {
        // Cleared first, so an OnDisable that deactivates the object is not called again by
        // PropagateActive.
        enabledCalled_ = false;
        OnDisable();
    }
}

RoutineId Component::StartRoutine(Routine routine) {
    return scene().StartRoutine(this, std::move(routine));
}
void Component::StopRoutine(RoutineId id) {
    scene().StopRoutine(id);
}
// SetEnabled(false) does not call this.
void Component::StopAllRoutines() {
    scene().StopRoutinesOf(this);
}
} // namespace mf
