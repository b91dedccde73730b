#pragma once
// The scene: owns every GameObject, runs the component lifecycle, the routines, the tweens and
// end-of-frame destruction, and holds the clocks, the input state and the random generator.
//
// One frame (Frame): UI pointer routing and other systems' BeforeUpdate, pending Starts,
// FixedUpdate per physics step, Update, routines, tweens, systems' AfterUpdate, delayed and
// end-of-frame destruction.
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Routine.h"
#include "platform/core/Time.h"
#include "platform/core/Tween.h"
#include "platform/input/Input.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace mf {
class Scene;

// Engine services that hook into the frame (physics, the UI event system, animation).
class SceneSystem {
  public:
    virtual ~SceneSystem() = default;
    virtual void BeforeUpdate(Scene&) {}
    virtual void FixedStep(Scene&, float /*dt*/) {}
    virtual void AfterUpdate(Scene&) {}
    virtual void OnObjectDestroyed(GameObject*) {}
};

// A template: builds a fresh object tree under the given parent and returns its root.
struct Template {
    std::string name;
    std::function<GameObject*(Scene&, GameObject* parent)> build;
};

class Scene {
  public:
    explicit Scene(uint64_t seed = 1);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene that is running now (the one whose frame or set-up is in progress, else the
    // last one made). Routines' clocks read it.
    static Scene* Current();

    // ---- objects ----
    GameObject* CreateObject(const std::string& name, GameObject* parent = nullptr);
    GameObject* Instantiate(const Template& t, Vec2 worldPosition, GameObject* parent = nullptr);
    GameObject* Instantiate(const Template& t, GameObject* parent = nullptr);
    // Destruction happens at the end of the frame, or once delaySeconds of game time have passed.
    void Destroy(GameObject* obj, float delaySeconds = 0);
    void Destroy(Component* c);
    const std::vector<GameObject*>& roots() const { return rootView_; }
    GameObject* Find(const std::string& name) const; // active objects only
    GameObject* FindIncludingInactive(const std::string& name) const;
    std::vector<GameObject*> FindAllWithTag(const std::string& tag) const;
    size_t ObjectCount() const;

    // ---- what the renderer reads ----
    // The components drawn (sprites, images, texts) and the cameras, in the order they were
    // added; one that left leaves a null in its place until the list is squeezed.
    const std::vector<Component*>& drawn() const { return drawn_; }
    // Changes whenever the drawn list's order on screen may have changed beyond what the list
    // itself and the objects' moves show: a canvas or a mask came to or left an object that
    // already held drawings, or the list was squeezed (its places changed).
    uint64_t drawOrderVersion() const { return drawOrderVersion_; }
    // How many times an object has moved in the tree (see GameObject::movedAt).
    uint64_t moves() const { return moves_; }
    // Work only a picture needs (a skeleton's pose, which nothing but its sprites reads) waits
    // for a drawing: a component asks once, its BeforeDraw is called from ReadyForDrawing, which
    // every drawing of the scene starts with. Headless, nothing is drawn and the work is spared.
    void DrawNeeds(Component* c);
    void ReadyForDrawing() const;
    // Objects wait for the end of the frame to go; until then their subtrees are not drawn.
    bool destroyPending() const { return !destroyQueue_.empty(); }
    // Tells scenes apart for the whole run (a new scene may reuse an old one's address).
    uint64_t serial() const { return serial_; }

    // ---- resource folders ----
    void AddResource(const std::string& folder, Template t);
    const std::vector<Template>& LoadAll(const std::string& folder) const;
    const Template* LoadResource(const std::string& folder, const std::string& name) const;

    // While a build scope is open, new components wait with their set-up until it closes, so
    // that Awake sees the whole tree. Instantiate opens one itself.
    void BeginBuild() { ++buildDepth_; }
    void EndBuild();

    // ---- running ----
    void Begin();                        // every Awake/OnEnable, then every Start
    void Frame(double realDeltaSeconds); // one frame (double, so 0.01 s frames add up exactly)
    void SendApplicationPause(bool paused);
    // Quitting: OnApplicationQuit everywhere, then every component is disabled (each can save),
    // then destroyed.
    void Quit();
    // Leaving this scene for another while the application goes on: every component is disabled
    // (and so saves), then the whole scene goes; nothing hears of a quit.
    void Unload();
    bool began() const { return began_; }
    // The scene's place in the build list: 1 the menu, 2 the game; 0 for a scene outside it.
    int buildIndex = 0;
    // Asks the run to replace this scene by the one of that build index once this frame is over.
    void LoadScene(int index) { sceneToLoad_ = index; }
    int sceneToLoad() const { return sceneToLoad_; }
    // Asked by the game (the back key pressed twice); the main loop quits after this frame.
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // A quit the game did not ask for (time up, a quit signal, the window closed) first lets the
    // game leave its own way: the main loop calls this once, then runs frames of no game time
    // until the game asks to quit (RequestQuit) or has had long enough. Unset: it quits at once.
    std::function<void()> quitAsked;
    // Set by the game at set-up; the window loop honours them.
    int targetFrameRate = 100;
    bool keepScreenAwake = false;
    bool quit() const { return quit_; }

    void AddSystem(std::unique_ptr<SceneSystem> system);
    template <typename T> T* GetSystem() const {
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    // ---- services ----
    GameTime time;
    Input input;
    Random random;
    TweenManager tweens;
    DeviceClock& clock() const { return *clock_; }
    void SetClock(std::shared_ptr<DeviceClock> clock) { clock_ = std::move(clock); }

    // ---- routines (used through Component) ----
    RoutineId StartRoutine(Component* owner, Routine routine);
    void StopRoutine(RoutineId id);
    void StopRoutinesOf(Component* owner);
    size_t RoutineCount() const;

  private:
    friend class GameObject;
    friend class Component;
    struct RoutineEntry {
        RoutineId id;
        Component* owner;
        Ref<Component> ownerRef;
        Routine routine;
        int64_t waitFrame = 0;
        bool dead = false;
    };

    void Register(Component* c);
    void Unregister(Component* c);
    void AwakeAndEnable(Component* c);
    void RunPendingStarts();
    void Resume(RoutineEntry& e);
    RoutineEntry* FindRoutine(RoutineId id) const;
    void EndRoutine(RoutineEntry& e);
    void FreeStoppedFrames();
    void TickRoutines();
    void CompactRoutines();
    void DestroyNow(GameObject* obj);
    void DestroyComponentNow(Component* c);
    void FlushDestroyQueue();
    void RebuildRootView();
    std::unique_ptr<GameObject> Detach(GameObject* obj);

    // The component walks. Every component is in Every; Updates and FixedUpdates hold those
    // that may have work in Update or FixedUpdate, so the walks of every frame skip the many
    // that have none (the base version, called once, takes its component off the list).
    enum WalkKind : size_t { Every = 0, Updates = 1, FixedUpdates = 2, WalkKinds = 3 };
    // Components in the order they were added, which is the order of each walk. One that leaves
    // leaves a null behind; the nulls are squeezed out (keeping the order) once they make up a
    // quarter of the list, and never while a walk is running.
    struct WalkList {
        std::vector<Component*> items;
        size_t holes = 0;
    };
    void LeaveWalk(WalkKind kind, Component* c);
    static bool Live(const Component* c);
    void CompactWalks();
    // Components added on the way wait for the next walk.
    template <typename Fn> void Walk(WalkKind kind, Fn&& fn) {
        ++walking_;
        WalkList& list = walks_[kind];
        const size_t n = list.items.size();
        for (size_t i = 0; i < n; ++i)
            if (Component* c = list.items[i]) fn(c);
        --walking_;
    }

    void EnterDrawn(Component* c);
    void LeaveDrawn(Component* c);

    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<GameObject*> rootView_;
    uint32_t nextRootKey_ = 1;
    std::vector<Component*> drawn_;
    size_t drawnHoles_ = 0;
    // What asked to be told before a drawing; squeezed of the gone ones as it grows.
    std::vector<Ref<Component>> drawNeeds_;
    size_t drawNeedsSqueezeAt_ = 64;
    uint64_t drawOrderVersion_ = 1;
    uint64_t moves_ = 0;
    uint64_t serial_ = 0;
    WalkList walks_[WalkKinds];
    int walking_ = 0;
    std::vector<Ref<Component>> pendingAwake_;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    struct Delayed {
        double at;
        Ref<GameObject> obj;
    };
    std::vector<Delayed> delayed_;
    std::vector<std::unique_ptr<RoutineEntry>> routines_; // in the order started
    std::vector<RoutineEntry*> stoppedFrames_;            // stopped while routines ran
    RoutineId nextRoutineId_ = 1;
    bool tickingRoutines_ = false;
    std::vector<std::unique_ptr<SceneSystem>> systems_;
    std::map<std::string, std::vector<Template>> resources_;
    std::shared_ptr<DeviceClock> clock_;
    double fixedAccumulator_ = 0;
    int buildDepth_ = 0;
    bool began_ = false;
    bool quit_ = false;
    bool quitRequested_ = false;
    int sceneToLoad_ = 0;
};
} // namespace mf
