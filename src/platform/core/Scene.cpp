#include "platform/core/Scene.h"

#include "platform/Log.h"
#include "platform/core/Graphic.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <unordered_set>

namespace mf {
namespace {
Scene* currentScene = nullptr;
constexpr double TimeEpsilon = 1e-6;
} // namespace

// Component::isActiveAndEnabled, inline for the walks of every frame.
inline bool Scene::Live(const Component* c) {
    return c->enabled_ && !c->destroyQueued_ && c->owner_ && c->owner_->activeInHierarchy();
}

double RoutineClock::GameNow() {
    return currentScene ? currentScene->time.time : 0.0;
}
double RoutineClock::RealNow() {
    return currentScene ? currentScene->time.realtime : 0.0;
}

Scene::Scene(uint64_t seed) : random(seed), clock_(std::make_shared<SystemClock>()) {
    static uint64_t scenesMade = 0;
    serial_ = ++scenesMade;
    currentScene = this;
}

Scene::~Scene() {
    // Routine frames may hold references into objects: drop them first.
    routines_.clear();
    tweens.Clear();
    roots_.clear();
    systems_.clear();
    if (currentScene == this) currentScene = nullptr;
}

Scene* Scene::Current() {
    return currentScene;
}

// ---------------------------------------------------------------- objects

GameObject* Scene::CreateObject(const std::string& name, GameObject* parent) {
    auto obj = std::make_unique<GameObject>(*this, name);
    GameObject* raw = obj.get();
    if (parent && parent->destroyQueued_) raw->destroyQueued_ = true;
    raw->parent_ = parent;
    raw->activeInHierarchy_ = !parent || parent->activeInHierarchy_;
    raw->siblingKey_ = parent ? parent->nextChildKey_++ : nextRootKey_++;
    // The owning list and its view grow together, so adding a child never rebuilds the view.
    if (parent) {
        parent->children_.push_back(std::move(obj));
        parent->childView_.push_back(raw);
    } else {
        roots_.push_back(std::move(obj));
        rootView_.push_back(raw);
    }
    return raw;
}

GameObject* Scene::Instantiate(const Template& t, GameObject* parent) {
    BeginBuild();
    GameObject* root = t.build ? t.build(*this, parent) : nullptr;
    EndBuild();
    return root;
}

GameObject* Scene::Instantiate(const Template& t, Vec2 worldPosition, GameObject* parent) {
    BeginBuild();
    GameObject* root = t.build ? t.build(*this, parent) : nullptr;
    if (root) root->SetPosition(worldPosition);
    EndBuild();
    return root;
}

void Scene::EndBuild() {
    if (--buildDepth_ > 0 || !began_) return;
    auto pending = std::move(pendingAwake_);
    pendingAwake_.clear();
    for (auto& r : pending)
        if (Component* c = r.get()) AwakeAndEnable(c);
}

void Scene::Register(Component* c) {
    for (size_t k = 0; k < WalkKinds; ++k) {
        c->walkSlot_[k] = uint32_t(walks_[k].items.size());
        walks_[k].items.push_back(c);
    }
    EnterDrawn(c);
    if (c->owner_->destroyQueued_) {
        // Added to an object on its way out: it never sets up.
        c->destroyQueued_ = true;
        return;
    }
    if (!began_ || buildDepth_ > 0) {
        pendingAwake_.push_back(Ref<Component>(c));
        return;
    }
    AwakeAndEnable(c);
}

void Scene::AwakeAndEnable(Component* c) {
    if (!c->owner_->activeInHierarchy() || c->destroyQueued_) return;
    Scene* previous = currentScene;
    currentScene = this;
    if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
    }
    if (c->enabled_ && !c->enabledCalled_ && !c->destroyQueued_ && c->owner_->activeInHierarchy()) {
        c->enabledCalled_ = true;
        c->OnEnable();
        if (!c->started_) pendingStart_.push_back(Ref<Component>(c));
    }
    currentScene = previous ? previous : this;
}

void Scene::RunPendingStarts() {
    // Starts may add components of their own; those start in the next round of this loop.
    while (!pendingStart_.empty()) {
        auto batch = std::move(pendingStart_);
        pendingStart_.clear();
        for (auto& r : batch) {
            Component* c = r.get();
            if (!c || c->started_ || !c->isActiveAndEnabled()) {
                if (c && !c->started_) {
                    // Not active now: it will be queued again when it is enabled.
                }
                continue;
            }
            c->started_ = true;
            c->Start();
        }
    }
}

void Scene::Destroy(GameObject* obj, float delaySeconds) {
    if (!obj || obj->destroyQueued_) return;
    if (delaySeconds > 0) {
        delayed_.push_back({time.time + double(delaySeconds), Ref<GameObject>(obj)});
        return;
    }
    obj->destroyQueued_ = true;
    destroyQueue_.push_back(Ref<GameObject>(obj));
}

void Scene::Destroy(Component* c) {
    if (!c || c->destroyQueued_) return;
    componentDestroyQueue_.push_back(Ref<Component>(c));
}

GameObject* Scene::Find(const std::string& name) const {
    std::function<GameObject*(GameObject*)> walk = [&](GameObject* o) -> GameObject* {
        if (!o->activeSelf() || o->destroyQueued_) return nullptr;
        if (o->name == name) return o;
        for (GameObject* ch : o->children())
            if (GameObject* f = walk(ch)) return f;
        return nullptr;
    };
    for (GameObject* r : rootView_)
        if (GameObject* f = walk(r)) return f;
    return nullptr;
}

GameObject* Scene::FindIncludingInactive(const std::string& name) const {
    for (GameObject* r : rootView_)
        if (GameObject* f = r->FindDescendant(name)) return f;
    return nullptr;
}

std::vector<GameObject*> Scene::FindAllWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    std::function<void(GameObject*)> walk = [&](GameObject* o) {
        if (!o->activeSelf() || o->destroyQueued_) return;
        if (o->tag == tag) out.push_back(o);
        for (GameObject* ch : o->children())
            walk(ch);
    };
    for (GameObject* r : rootView_)
        walk(r);
    return out;
}

size_t Scene::ObjectCount() const {
    size_t n = 0;
    std::function<void(const GameObject*)> walk = [&](const GameObject* o) {
        ++n;
        for (GameObject* ch : o->children())
            walk(ch);
    };
    for (GameObject* r : rootView_)
        walk(r);
    return n;
}

void Scene::AddResource(const std::string& folder, Template t) {
    resources_[folder].push_back(std::move(t));
}

const std::vector<Template>& Scene::LoadAll(const std::string& folder) const {
    static const std::vector<Template> Empty;
    auto it = resources_.find(folder);
    return it == resources_.end() ? Empty : it->second;
}

const Template* Scene::LoadResource(const std::string& folder, const std::string& name) const {
    for (const Template& t : LoadAll(folder))
        if (t.name == name) return &t;
    return nullptr;
}

std::unique_ptr<GameObject> Scene::Detach(GameObject* obj) {
    // The owning list and its view hold the same objects at the same places.
    auto& owners = obj->parent_ ? obj->parent_->children_ : roots_;
    auto& view = obj->parent_ ? obj->parent_->childView_ : rootView_;
    const auto at = std::find(view.begin(), view.end(), obj) - view.begin();
    std::unique_ptr<GameObject> self = std::move(owners[size_t(at)]);
    owners.erase(owners.begin() + at);
    view.erase(view.begin() + at);
    return self;
}

void Scene::RebuildRootView() {
    rootView_.clear();
    for (auto& r : roots_)
        rootView_.push_back(r.get());
}

void Scene::LeaveWalk(WalkKind kind, Component* c) {
    WalkList& list = walks_[kind];
    const size_t slot = c->walkSlot_[kind];
    if (slot >= list.items.size() || list.items[slot] != c) return;
    list.items[slot] = nullptr;
    ++list.holes;
}

void Scene::Unregister(Component* c) {
    for (size_t k = 0; k < WalkKinds; ++k)
        LeaveWalk(WalkKind(k), c);
    LeaveDrawn(c);
}

void Scene::EnterDrawn(Component* c) {
    switch (c->drawKind_) {
    case DrawKind::Sprite:
    case DrawKind::Image:
    case DrawKind::Text:
        static_cast<Graphic*>(c)->drawSlot_ = uint32_t(drawn_.size());
        drawn_.push_back(c);
        break;
    case DrawKind::Camera:
        drawn_.push_back(c);
        break;
    case DrawKind::Canvas:
    case DrawKind::Mask:
        // What is drawn under it moves to the canvas pass, or is clipped. On a new object (a
        // canvas is made first, its content after) there is nothing under it yet.
        if (!c->owner_->childView_.empty() ||
            std::any_of(c->owner_->components_.begin(), c->owner_->components_.end(), [](const auto& other) {
                const DrawKind k = other->drawKind_;
                return k != DrawKind::None && k != DrawKind::Canvas && k != DrawKind::Mask;
            }))
            ++drawOrderVersion_;
        break;
    case DrawKind::None:
        break;
    }
}

void Scene::LeaveDrawn(Component* c) {
    size_t slot = drawn_.size();
    switch (c->drawKind_) {
    case DrawKind::Sprite:
    case DrawKind::Image:
    case DrawKind::Text:
        slot = static_cast<Graphic*>(c)->drawSlot_;
        break;
    case DrawKind::Camera: // a scene has one or two: a search costs nothing
        slot = size_t(std::find(drawn_.begin(), drawn_.end(), c) - drawn_.begin());
        break;
    case DrawKind::Canvas:
    case DrawKind::Mask:
        // Going with its object, it takes what it holds along.
        if (!c->owner_->destroyQueued_) ++drawOrderVersion_;
        return;
    case DrawKind::None:
        return;
    }
    if (slot >= drawn_.size() || drawn_[slot] != c) return;
    drawn_[slot] = nullptr;
    ++drawnHoles_;
}

void Scene::DrawNeeds(Component* c) {
    if (drawNeeds_.size() >= drawNeedsSqueezeAt_) {
        std::erase_if(drawNeeds_, [](const Ref<Component>& r) { return !r; });
        drawNeedsSqueezeAt_ = std::max<size_t>(64, 2 * drawNeeds_.size());
    }
    drawNeeds_.emplace_back(c);
}

void Scene::ReadyForDrawing() const {
    // A drawing changes nothing in play: what is called here only brings pictures up to date.
    for (size_t i = 0; i < drawNeeds_.size(); ++i)
        if (Component* c = drawNeeds_[i].get()) c->BeforeDraw();
}

void Scene::CompactWalks() {
    // Squeezing costs the whole list, so it waits until the holes pay for it: each component that
    // leaves then costs a constant share, however big the scene.
    if (walking_ > 0) return;
    for (size_t k = 0; k < WalkKinds; ++k) {
        WalkList& list = walks_[k];
        if (list.holes == 0 || list.holes * 4 < list.items.size()) continue;
        size_t kept = 0;
        for (Component* c : list.items) {
            if (!c) continue;
            c->walkSlot_[k] = uint32_t(kept);
            list.items[kept++] = c;
        }
        list.items.resize(kept);
        list.holes = 0;
    }
    if (drawnHoles_ > 0 && drawnHoles_ * 4 >= drawn_.size()) {
        size_t kept = 0;
        for (Component* c : drawn_) {
            if (!c) continue;
            if (c->drawKind_ != DrawKind::Camera) static_cast<Graphic*>(c)->drawSlot_ = uint32_t(kept);
            drawn_[kept++] = c;
        }
        drawn_.resize(kept);
        drawnHoles_ = 0;
        ++drawOrderVersion_;
    }
}

// ---------------------------------------------------------------- destruction

void Scene::DestroyComponentNow(Component* c) {
    if (c->destroyQueued_) return;
    c->destroyQueued_ = true;
    StopRoutinesOf(c);
    if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
    }
    if (c->awoken_) c->OnDestroy();
}

void Scene::DestroyNow(GameObject* obj) {
    // The whole tree goes through its callbacks, then is freed at once. Callbacks may add
    // children or components to the dying tree (they are torn down with it) or move a child
    // out of it (it survives).
    std::vector<GameObject*> order;
    std::function<void(GameObject*)> collect = [&](GameObject* o) {
        order.push_back(o);
        for (GameObject* ch : o->children())
            collect(ch);
    };
    collect(obj);
    for (size_t k = 0; k < order.size(); ++k) {
        GameObject* o = order[k];
        o->destroyQueued_ = true;
        for (size_t i = 0; i < o->components_.size(); ++i)
            DestroyComponentNow(o->components_[i].get());
    }
    const std::vector<GameObject*> first = std::move(order);
    order.clear();
    collect(obj);
    // Anything moved out of the tree by a callback was already torn down: free it as well.
    const std::unordered_set<GameObject*> still(order.begin(), order.end());
    for (GameObject* o : first)
        if (!still.count(o) && (!o->parent_ || !still.count(o->parent_)))
            destroyQueue_.push_back(Ref<GameObject>(o));
    for (GameObject* o : order) {
        o->destroyQueued_ = true;
        for (size_t i = 0; i < o->components_.size(); ++i)
            DestroyComponentNow(o->components_[i].get());
        // Its tweens need no visit: they read as stopped from now on and go at their next step.
        for (auto& s : systems_)
            s->OnObjectDestroyed(o);
    }
    for (GameObject* o : order)
        for (auto& c : o->components_)
            Unregister(c.get());
    std::unique_ptr<GameObject> self = Detach(obj);
    self.reset();
}

void Scene::FlushDestroyQueue() {
    // Destroying may queue more (OnDestroy handlers): keep going until nothing is left.
    for (int guard = 0; guard < 16 && (!destroyQueue_.empty() || !componentDestroyQueue_.empty()); ++guard) {
        auto comps = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (auto& r : comps) {
            Component* c = r.get();
            if (!c) continue;
            DestroyComponentNow(c);
            GameObject* o = c->owner_;
            Unregister(c);
            if (static_cast<Component*>(o->rect_) == c) o->rect_ = nullptr;
            auto it = std::find_if(o->components_.begin(), o->components_.end(),
                                   [c](auto& p) { return p.get() == c; });
            if (it != o->components_.end()) {
                (*it)->life_->alive = false;
                o->components_.erase(it);
            }
        }
        auto objs = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& r : objs)
            if (GameObject* o = r.get()) DestroyNow(o);
    }
    CompactWalks();
}

// ---------------------------------------------------------------- routines

RoutineId Scene::StartRoutine(Component* owner, Routine routine) {
    if (!routine.Valid() || !owner || !owner->owner_->activeInHierarchy()) return 0;
    auto e = std::make_unique<RoutineEntry>();
    e->id = nextRoutineId_++;
    e->owner = owner;
    e->ownerRef = Ref<Component>(owner);
    e->routine = std::move(routine);
    RoutineEntry* raw = e.get();
    routines_.push_back(std::move(e));
    owner->routineIds_.push_back(raw->id);
    const RoutineId id = raw->id;
    // Like the engine we learn from: a routine runs up to its first wait right away. While it
    // runs, a stop (even of itself) only marks it; frames are freed once it has returned.
    const bool outermost = !tickingRoutines_;
    tickingRoutines_ = true;
    Resume(*raw);
    if (outermost) {
        tickingRoutines_ = false;
        FreeStoppedFrames();
    }
    return id;
}

void Scene::Resume(RoutineEntry& e) {
    auto root = e.routine.handle();
    auto& promise = root.promise();
    promise.wait = {};
    e.waitFrame = time.frameCount;
    Scene* previous = currentScene;
    currentScene = this;
    promise.current.resume();
    currentScene = previous ? previous : this;
    if (root.done()) EndRoutine(e);
}

Scene::RoutineEntry* Scene::FindRoutine(RoutineId id) const {
    // Entries are appended with rising ids and leave in order, so the list stays sorted by id.
    auto it = std::lower_bound(routines_.begin(), routines_.end(), id,
                               [](const std::unique_ptr<RoutineEntry>& e, RoutineId v) { return e->id < v; });
    return it != routines_.end() && (*it)->id == id ? it->get() : nullptr;
}

void Scene::EndRoutine(RoutineEntry& e) {
    if (e.dead) return;
    e.dead = true;
    if (Component* owner = e.ownerRef.get()) {
        auto& ids = owner->routineIds_;
        auto it = std::find(ids.begin(), ids.end(), e.id);
        if (it != ids.end()) {
            *it = ids.back();
            ids.pop_back();
        }
    }
    // A frame may be running right now (a routine stopping itself, or the one that started it):
    // while routines run, frames are only freed once they have all returned. The entry itself
    // stays, marked, until the end of the next tick.
    if (tickingRoutines_)
        stoppedFrames_.push_back(&e);
    else
        e.routine = Routine();
}

void Scene::FreeStoppedFrames() {
    // Freeing a frame runs the destructors of its locals, which may stop or start routines.
    while (!stoppedFrames_.empty()) {
        RoutineEntry* e = stoppedFrames_.back();
        stoppedFrames_.pop_back();
        e->routine = Routine();
    }
}

void Scene::StopRoutine(RoutineId id) {
    if (RoutineEntry* e = FindRoutine(id)) EndRoutine(*e);
}

void Scene::StopRoutinesOf(Component* owner) {
    // Through the owner's own list: a component without routines costs nothing here.
    if (!owner || owner->routineIds_.empty()) return;
    const std::vector<RoutineId> ids = std::move(owner->routineIds_);
    owner->routineIds_.clear();
    for (RoutineId id : ids)
        if (RoutineEntry* e = FindRoutine(id)) EndRoutine(*e);
}

size_t Scene::RoutineCount() const {
    size_t n = 0;
    for (auto& e : routines_)
        if (!e->dead) ++n;
    return n;
}

void Scene::CompactRoutines() {
    // Once per tick: stopped entries have had their frames freed, so dropping them runs no code.
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](auto& e) { return e->dead; }),
                    routines_.end());
}

void Scene::TickRoutines() {
    tickingRoutines_ = true;
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineEntry& e = *routines_[i];
        if (e.dead) continue;
        if (!e.ownerRef || !e.owner->owner_->activeInHierarchy()) {
            EndRoutine(e);
            continue;
        }
        if (e.waitFrame >= time.frameCount) continue; // waited this frame already
        const WaitState& w = e.routine.handle().promise().wait;
        bool ready = false;
        switch (w.kind) {
        case WaitState::Kind::None:
        case WaitState::Kind::NextFrame:
            ready = true;
            break;
        case WaitState::Kind::GameTime:
            ready = time.time + TimeEpsilon >= w.until;
            break;
        case WaitState::Kind::RealTime:
            ready = time.realtime + TimeEpsilon >= w.until;
            break;
        case WaitState::Kind::Until:
            ready = w.predicate && w.predicate();
            break;
        case WaitState::Kind::While:
            ready = !w.predicate || !w.predicate();
            break;
        }
        if (ready) Resume(e);
    }
    tickingRoutines_ = false;
    FreeStoppedFrames();
    CompactRoutines();
}

// ---------------------------------------------------------------- running

void Scene::Begin() {
    if (began_) return;
    currentScene = this;
    began_ = true;
    auto pending = std::move(pendingAwake_);
    pendingAwake_.clear();
    for (auto& r : pending)
        if (Component* c = r.get()) AwakeAndEnable(c);
    RunPendingStarts();
}

void Scene::Frame(double realDeltaSeconds) {
    currentScene = this;
    if (!began_) Begin();
    time.frameCount += 1;
    time.unscaledDeltaTime = float(realDeltaSeconds);
    time.deltaTime = float(realDeltaSeconds * double(time.timeScale));
    time.realtime += realDeltaSeconds;
    time.time += realDeltaSeconds * double(time.timeScale);
    if (auto* manual = dynamic_cast<ManualClock*>(clock_.get())) manual->Advance(realDeltaSeconds);

    for (auto& s : systems_)
        s->BeforeUpdate(*this);
    RunPendingStarts();

    fixedAccumulator_ += time.deltaTime;
    int steps = 0;
    while (fixedAccumulator_ + TimeEpsilon >= time.fixedDeltaTime && steps < 8) {
        fixedAccumulator_ -= time.fixedDeltaTime;
        ++steps;
        Walk(FixedUpdates, [](Component* c) {
            if (c->started_ && Live(c)) c->FixedUpdate();
        });
        for (auto& s : systems_)
            s->FixedStep(*this, time.fixedDeltaTime);
    }
    if (steps == 8) fixedAccumulator_ = 0; // a long stall: drop the backlog instead of spiralling

    Walk(Updates, [](Component* c) {
        if (c->started_ && Live(c)) c->Update();
    });
    TickRoutines();
    tweens.Tick(time.deltaTime, time.unscaledDeltaTime);
    for (auto& s : systems_)
        s->AfterUpdate(*this);

    if (!delayed_.empty()) {
        // Squeezed in place (Destroy without a delay never adds to this list).
        size_t kept = 0;
        for (size_t i = 0; i < delayed_.size(); ++i) {
            Delayed& d = delayed_[i];
            if (!d.obj) continue;
            if (d.at <= time.time + TimeEpsilon) {
                Destroy(d.obj.get());
            } else {
                if (kept != i) delayed_[kept] = std::move(d);
                ++kept;
            }
        }
        delayed_.erase(delayed_.begin() + std::ptrdiff_t(kept), delayed_.end());
    }
    FlushDestroyQueue();
}

void Scene::SendApplicationPause(bool paused) {
    currentScene = this;
    Walk(Every, [paused](Component* c) {
        if (c->awoken_ && !c->destroyQueued_) c->OnApplicationPause(paused);
    });
}

void Scene::Quit() {
    if (quit_) return;
    quit_ = true;
    currentScene = this;
    Walk(Every, [](Component* c) {
        if (c->awoken_ && !c->destroyQueued_) c->OnApplicationQuit();
    });
    Unload();
}

void Scene::Unload() {
    quit_ = true;
    currentScene = this;
    // Every component is disabled (and so saves), then the whole scene goes.
    Walk(Every, [](Component* c) {
        if (c->enabledCalled_ && !c->destroyQueued_) {
            c->enabledCalled_ = false;
            c->OnDisable();
        }
    });
    for (GameObject* r : std::vector<GameObject*>(rootView_))
        Destroy(r);
    FlushDestroyQueue();
}

void Scene::AddSystem(std::unique_ptr<SceneSystem> system) {
    systems_.push_back(std::move(system));
}
} // namespace mf
