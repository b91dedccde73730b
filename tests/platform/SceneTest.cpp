/*
 * Drives whole scenes frame by frame and checks the order of component callbacks, the life of
 * objects and routines, tweens and the transform tree. A test builds objects, calls Begin, steps
 * with RunFrames at a hundredth of a second per frame, and then compares logs or counters kept by
 * small probe components. Much of it concerns changes made in the middle of a walk: callbacks that
 * add, move, stop or destroy things while the scene is still visiting them.
 */
#include "platform/core/Scene.h"
#include "platform/ui/RectTransform.h"

#include "support/SceneFrames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace mf;
using mf::test::RunFrames;

namespace {
// Shared by the tests that use Recorder or Hooked and not reset between them, so a test clears it
// before the part it measures.
std::vector<std::string> callLog;

// Logs each lifecycle call under its own name, so that one list shows the order across several
// objects.
class Recorder : public Component {
  public:
    explicit Recorder(std::string n) : name_(std::move(n)) {}
    void Awake() override { callLog.push_back(name_ + ".Awake"); }
    void OnEnable() override { callLog.push_back(name_ + ".OnEnable"); }
    void Start() override { callLog.push_back(name_ + ".Start"); }
    void Update() override {
        // Only the first Update is logged, so the expected lists do not depend on how many frames
        // run.
        if (!updated_) callLog.push_back(name_ + ".Update");
        updated_ = true;
    }
    void OnDisable() override { callLog.push_back(name_ + ".OnDisable"); }
    void OnDestroy() override { callLog.push_back(name_ + ".OnDestroy"); }
    void OnApplicationQuit() override { callLog.push_back(name_ + ".Quit"); }

  private:
    std::string name_;
    bool updated_ = false;
};

// Counts whole seconds in game time and in real time. Neither loop ends by itself, so a count that
// stops growing means that the routine was stopped from outside.
class Ticker : public Component {
  public:
    int gameTicks = 0, realTicks = 0;
    Routine GameLoop() {
        while (true) {
            co_await Wait(1.0f);
            ++gameTicks;
        }
    }
    Routine RealLoop() {
        while (true) {
            co_await WaitRealtime(1.0f);
            ++realTicks;
        }
    }
};

} // namespace

TEST(Scene, EverySetUpThenEveryStartThenFrames) {
    callLog.clear();
    Scene s;
    auto* a = s.CreateObject("a");
    a->AddComponent<Recorder>("A");
    auto* b = s.CreateObject("b", a);
    b->AddComponent<Recorder>("B");
    auto* hidden = s.CreateObject("hidden");
    // Hidden before it gets its component, so adding the Recorder logs nothing yet.
    hidden->SetActive(false);
    hidden->AddComponent<Recorder>("H");
    s.Begin();
    RunFrames(s, 1);
    // Awake and OnEnable run as a pair for each object, parent before child, while no Start runs
    // until every active object is set up.
    EXPECT_EQ(callLog, (std::vector<std::string>{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "A.Start",
                                                 "B.Start", "A.Update", "B.Update"}));
    // An inactive object sets up only once it is shown.
    callLog.clear();
    hidden->SetActive(true);
    RunFrames(s, 1);
    EXPECT_EQ(callLog, (std::vector<std::string>{"H.Awake", "H.OnEnable", "H.Start", "H.Update"}));
    callLog.clear();
    // Quitting goes in three rounds over all components, Quit, OnDisable, OnDestroy, so nothing is
    // destroyed before everything has heard the quit. H comes last in each round.
    s.Quit();
    EXPECT_EQ(callLog,
              (std::vector<std::string>{"A.Quit", "B.Quit", "H.Quit", "A.OnDisable", "B.OnDisable",
                                        "H.OnDisable", "A.OnDestroy", "B.OnDestroy", "H.OnDestroy"}));
}

TEST(Scene, InstantiatedTreeSetsUpAfterItIsWhole) {
    callLog.clear();
    Scene s;
    s.Begin();
    Template t{"pair", [](Scene& sc, GameObject* parent) {
                   auto* root = sc.CreateObject("root", parent);
                   root->AddComponent<Recorder>("R");
                   auto* child = sc.CreateObject("child", root);
                   child->AddComponent<Recorder>("C");
                   return root;
               }};
    GameObject* root = s.Instantiate(t, Vec2{2, 3});
    EXPECT_EQ(root->position(), (Vec2{2, 3}));
    // Set-up has finished by the time Instantiate returns. No Start appears, because no frame has
    // run since.
    EXPECT_EQ(callLog, (std::vector<std::string>{"R.Awake", "R.OnEnable", "C.Awake", "C.OnEnable"}));
}

TEST(Scene, DestroyedObjectReadsNullAndStopsItsRoutinesAndTweens) {
    Scene s;
    auto* obj = s.CreateObject("o");
    auto* child = s.CreateObject("c", obj);
    auto* t = obj->AddComponent<Ticker>();
    s.Begin();
    t->StartRoutine(t->GameLoop());
    bool completed = false;
    // The tween is on the child and the routine on the parent, so destroying the parent has to
    // clean up both.
    s.tweens.Move(child, {5, 5}, 10.0f).OnComplete([&] { completed = true; });
    Ref<GameObject> ref(obj), childRef(child);
    Ref<Ticker> tickerRef(t);
    RunFrames(s, 150);
    // 150 frames are 1.5 seconds: one tick is done and the second would come at 2 seconds.
    EXPECT_EQ(t->gameTicks, 1);
    EXPECT_EQ(s.RoutineCount(), 1u);
    s.Destroy(obj);
    EXPECT_TRUE(ref); // still there until the end of the frame
    RunFrames(s, 1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(tickerRef);
    EXPECT_EQ(s.RoutineCount(), 0u);
    EXPECT_EQ(s.tweens.Count(), 0u);
    // Another 10 seconds is as long as the whole tween, so a surviving one would have called back
    // by now.
    RunFrames(s, 1000);
    EXPECT_FALSE(completed);
}

TEST(Scene, DelayedDestroyWaitsForGameTime) {
    Scene s;
    auto* obj = s.CreateObject("o");
    Ref<GameObject> ref(obj);
    s.Begin();
    s.Destroy(obj, 0.5f);
    // 45 frames make 0.45 seconds, just short of the delay; the next 10 reach 0.55 and pass it.
    RunFrames(s, 45);
    EXPECT_TRUE(ref);
    RunFrames(s, 10);
    EXPECT_FALSE(ref);
}

TEST(Scene, RoutinesWaitInGameTimeOrRealTime) {
    Scene s;
    auto* t = s.CreateObject("o")->AddComponent<Ticker>();
    s.Begin();
    t->StartRoutine(t->GameLoop());
    t->StartRoutine(t->RealLoop());
    s.time.timeScale = 0.5f; // game time runs at half speed
    RunFrames(s, 400);       // 4 real seconds, 2 game seconds
    // There is no slack in these counts: the second game tick and the fourth real tick both fall
    // due as the 400 frames end.
    EXPECT_EQ(t->gameTicks, 2);
    EXPECT_EQ(t->realTicks, 4);
}

TEST(Scene, DeactivatingStopsRoutines) {
    Scene s;
    auto* obj = s.CreateObject("o");
    auto* t = obj->AddComponent<Ticker>();
    s.Begin();
    t->StartRoutine(t->GameLoop());
    // One tick comes at 1 second. Hiding the object then ends the loop for good, so showing it
    // again does not resume it: 3 more seconds add no ticks.
    RunFrames(s, 110);
    obj->SetActive(false);
    obj->SetActive(true);
    RunFrames(s, 300);
    EXPECT_EQ(t->gameTicks, 1);
}

namespace {
// Records the order in which a routine and the one it awaits take their steps.
class Nested : public Component {
  public:
    std::vector<std::string> steps;
    Routine Inner() {
        steps.push_back("inner-start");
        co_await Wait(0.5f);
        steps.push_back("inner-end");
    }
    Routine Outer() {
        steps.push_back("outer-start");
        // The awaited routine starts within the same step, and this one goes on only after it has
        // ended.
        co_await Inner();
        steps.push_back("outer-after-inner");
        co_await WaitUntil([this] { return flag; });
        steps.push_back("outer-end");
    }
    bool flag = false;
};
} // namespace

TEST(Scene, RoutineAwaitsAnotherAndAPredicate) {
    Scene s;
    auto* n = s.CreateObject("o")->AddComponent<Nested>();
    s.Begin();
    n->StartRoutine(n->Outer());
    // No frame has run yet: StartRoutine itself carries the body up to its first wait, here the
    // one inside Inner.
    EXPECT_EQ(n->steps, (std::vector<std::string>{"outer-start", "inner-start"}));
    // 0.6 seconds is past Inner's half second, so Outer now waits on the flag.
    RunFrames(s, 60);
    EXPECT_EQ(n->steps.back(), "outer-after-inner");
    n->flag = true;
    RunFrames(s, 1);
    EXPECT_EQ(n->steps.back(), "outer-end");
    EXPECT_EQ(s.RoutineCount(), 0u);
}

TEST(Tween, EndsExactlyOnTargetAndCallsBackOnce) {
    Scene s;
    auto* obj = s.CreateObject("o");
    s.Begin();
    int calls = 0;
    const Vec2 target{1.2345f, -6.789f};
    // 0.333 seconds ends between the 33rd and 34th frame, so the last step must land on the target
    // rather than run past it. The comparison below is exact, without a tolerance.
    s.tweens.Move(obj, target, 0.333f).OnComplete([&] { ++calls; });
    // OutBack swings beyond its target before settling, so this also checks that the overshoot is
    // gone at the end.
    s.tweens.Scale(obj, {2, 2}, 0.1f).SetEase(Ease::OutBack);
    RunFrames(s, 10);
    EXPECT_EQ(obj->localScale, (Vec2{2, 2}));
    RunFrames(s, 100);
    EXPECT_EQ(obj->position(), target);
    EXPECT_EQ(calls, 1);
}

TEST(Tween, KillWithCompleteJumpsToTheEnd) {
    Scene s;
    auto* obj = s.CreateObject("o");
    s.Begin();
    int calls = 0;
    s.tweens.LocalMove(obj, {3, 0}, 5.0f).OnComplete([&] { ++calls; });
    RunFrames(s, 2);
    // Kill returns how many tweens it ended. With true it also moves them to their end value and
    // runs their callbacks before returning, so the object is at {3, 0} after only 2 of its 500
    // frames.
    EXPECT_EQ(s.tweens.Kill(obj, true), 1);
    EXPECT_EQ(obj->localPosition, (Vec2{3, 0}));
    EXPECT_EQ(calls, 1);
    // 6 seconds is longer than the tween's full 5, so a second callback would have come by now.
    RunFrames(s, 600);
    EXPECT_EQ(calls, 1);
}

TEST(Tween, TweensStartedWhileKillingWithCompleteSurvive) {
    // The next step of a sequence is started from a tween's setter or its completion callback;
    // completing the sequence early must leave that next step running.
    struct Case {
        const char* name;
        std::function<void(Scene&, GameObject*, const std::function<void()>& next)> start;
    };
    const std::vector<Case> cases = {
        {"from the setter",
         [](Scene& s, GameObject* o, const std::function<void()>& next) {
             // The setter outlives this call, while the function that next refers to is a
             // temporary of the caller, so it is captured by copy. The test for 10 works because
             // the tween passes its exact end value last.
             s.tweens.Float(o, 0, 10, 5.0f, [next](float v) {
                 if (v == 10) next();
             });
         }},
        {"from the completion callback",
         [](Scene& s, GameObject* o, const std::function<void()>& next) {
             s.tweens.LocalMove(o, {3, 0}, 5.0f).OnComplete(next);
         }},
    };
    for (const Case& k : cases) {
        Scene s;
        GameObject* obj = s.CreateObject("o");
        s.Begin();
        // The next step animates the same object that is being killed, so a Kill that also took
        // tweens added during its own run would lose it.
        k.start(s, obj, [&s, obj] { s.tweens.Scale(obj, {2, 2}, 0.2f); });
        RunFrames(s, 2);
        // Only the original tween is counted; the one left in the next check is the Scale just
        // started.
        EXPECT_EQ(s.tweens.Kill(obj, true), 1) << k.name;
        EXPECT_EQ(s.tweens.Count(), 1u) << k.name;
        // 0.3 seconds covers the new tween's 0.2.
        RunFrames(s, 30);
        EXPECT_EQ(obj->localScale, (Vec2{2, 2})) << k.name;
    }
}

TEST(Transform, WorldAndLocalAgreeThroughScaledRotatedParents) {
    Scene s;
    auto* street = s.CreateObject("street");
    street->localScale = {0.01f, 0.01f};
    street->localPosition = {0, 4};
    auto* zombie = s.CreateObject("zombie", street);
    zombie->localPosition = {-540, 0};
    // The street's scale applies to the child's offset: -540 * 0.01 = -5.4, while y is just the
    // street's own 4.
    EXPECT_NEAR(zombie->position().x, -5.4f, 1e-5f);
    EXPECT_NEAR(zombie->position().y, 4.0f, 1e-5f);
    auto* arm = s.CreateObject("arm", zombie);
    zombie->localRotation = 90;
    arm->localPosition = {100, 0};
    // Turned by 90 degrees, the arm's 100 along x points up, and scaled by 0.01 it adds 1 to y: 4
    // + 1 = 5.
    EXPECT_NEAR(arm->position().x, -5.4f, 1e-5f);
    EXPECT_NEAR(arm->position().y, 5.0f, 1e-5f);
    // With true the world position is kept, so the local position has to be worked out anew.
    arm->SetParent(nullptr, true);
    EXPECT_NEAR(arm->position().y, 5.0f, 1e-5f);
    // Without a parent, local and world position are the same.
    arm->SetPosition({1, 1});
    EXPECT_NEAR(arm->localPosition.x, 1.0f, 1e-6f);
}

namespace {
// Ends its own routine from inside, either by hiding its object or by stopping all its routines,
// before the routine has reached any wait.
class SelfStopper : public Component {
  public:
    bool hide = false;
    int after = 0;
    Routine Body() {
        if (hide)
            gameObject()->SetActive(false);
        else
            StopAllRoutines();
        ++after; // still running its first step: the frame must outlive the stop
        co_await NextFrame();
        ++after;
    }
};

// Adds to its own object while that object is being destroyed: either a child or another
// component.
class Littering : public Component {
  public:
    bool addChild = true;
    void OnDestroy() override {
        if (addChild)
            scene().CreateObject("late child", gameObject())->AddComponent<Recorder>("L");
        else
            gameObject()->AddComponent<Recorder>("M");
    }
};
} // namespace

TEST(Transform, TheWorldPoseInOneWalkIsWhatTheThreeWalksSayToTheBit) {
    // A chain with odd scales, turns and a rect transform's anchor on the way, and -0 here and
    // there: one walk must give exactly what position(), rotation() and lossyScale() give.
    Scene s;
    auto* root = s.CreateObject("root");
    root->localPosition = {0.3f, -0.0f};
    root->localScale = {0.01f, 0.013f};
    root->localRotation = -0.0f;
    auto* panel = s.CreateObject("panel", root);
    panel->AddComponent<RectTransform>(Vec2{300, 200});
    panel->localRotation = 33.3f;
    auto* item = s.CreateObject("item", panel);
    item->AddComponent<RectTransform>(Vec2{40, 40})->anchor = {0.9f, 0.1f};
    item->localPosition = {-7.77f, 12.5f};
    item->localScale = {1.7f, -0.6f};
    item->localRotation = -171.25f;
    auto* leaf = s.CreateObject("leaf", item);
    leaf->localPosition = {0.123f, 4.56f};
    leaf->localRotation = 1e-3f;
    for (const GameObject* o : {root, panel, item, leaf}) {
        const GameObject::WorldPose pose = o->worldPose();
        EXPECT_EQ(pose.position, o->position()) << o->name;
        EXPECT_EQ(pose.rotation, o->rotation()) << o->name;
        EXPECT_EQ(pose.scale, o->lossyScale()) << o->name;
        // -0 and 0 compare equal above, so the sign is checked separately.
        EXPECT_EQ(std::signbit(pose.position.y), std::signbit(o->position().y)) << o->name;
        EXPECT_EQ(std::signbit(pose.rotation), std::signbit(o->rotation())) << o->name;
    }
}

TEST(Scene, ARoutineThatStopsOrHidesItselfBeforeItsFirstWaitEndsCleanly) {
    for (bool hide : {false, true}) {
        Scene s;
        auto* c = s.CreateObject("o")->AddComponent<SelfStopper>();
        c->hide = hide;
        s.Begin();
        c->StartRoutine(c->Body());
        RunFrames(s, 3);
        // The first step runs on to its wait, which gives 1. The second increment lies behind that
        // wait and must not be reached.
        EXPECT_EQ(c->after, 1) << hide;
        EXPECT_EQ(s.RoutineCount(), 0u);
    }
}

TEST(Scene, WhatOnDestroyLeavesOnTheDyingObjectGoesWithIt) {
    for (bool addChild : {true, false}) {
        callLog.clear();
        Scene s;
        GameObject* o = s.CreateObject("o");
        o->AddComponent<Littering>()->addChild = addChild;
        s.Begin();
        RunFrames(s, 1);
        s.Destroy(o);
        RunFrames(s, 3); // the late arrivals must not be updated after the tree is freed
        // The late child must go with its parent, or it would still be counted.
        EXPECT_EQ(s.ObjectCount(), 0u);
        // Set-up calls of the late arrivals may be in the log; only an Update is ruled out.
        for (const std::string& line : callLog)
            EXPECT_EQ(line.find(".Update"), std::string::npos) << line;
    }
}

namespace {
// Logs like a Recorder; its hooks run once, from the next OnEnable or OnDisable.
class Hooked : public Component {
  public:
    explicit Hooked(std::string n) : name_(std::move(n)) {}
    std::function<void(GameObject*)> onEnable, onDisable;
    void OnEnable() override {
        callLog.push_back(name_ + ".OnEnable");
        // The hook is taken out before it runs, so a callback set off by the hook itself cannot
        // run it again, and the local copy stays alive during the call.
        if (auto fn = std::exchange(onEnable, nullptr)) fn(gameObject());
    }
    void OnDisable() override {
        callLog.push_back(name_ + ".OnDisable");
        if (auto fn = std::exchange(onDisable, nullptr)) fn(gameObject());
    }

  private:
    std::string name_;
};

// Joins lists of log lines into one, so that the expected orders can be put together from shared
// pieces.
std::vector<std::string> Cat(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}
} // namespace

TEST(Scene, ActivationWalksSurviveCallbacksThatReshapeTheTree) {
    // A parent "p" with children "a".."d"; "a" carries the hooked component A, the others
    // Recorders B, C, D. The walk under test is p->SetActive(false) then p->SetActive(true).
    // Whatever a hook adds sets itself up exactly once; no sibling is skipped or visited twice.
    using Hook = std::function<void(GameObject*)>;
    const Hook addComponent = [](GameObject* o) { o->AddComponent<Recorder>("N"); };
    const Hook addSibling = [](GameObject* o) {
        o->scene().CreateObject("x", o->parent())->AddComponent<Recorder>("X");
    };
    const Hook leaveParent = [](GameObject* o) { o->SetParent(nullptr); };
    const std::vector<std::string> othersOff = {"B.OnDisable", "C.OnDisable", "D.OnDisable"};
    const std::vector<std::string> othersOn = {"B.OnEnable", "C.OnEnable", "D.OnEnable"};
    struct Case {
        const char* name;
        Hook onEnable, onDisable;
        std::vector<std::string> expected;
    };
    // An addition made while the parent is active sets up at once, so X comes before B. One made
    // while it is inactive waits for the second walk, where X, the newest child, comes last. An
    // object that leaves the parent is out of reach of later walks.
    const std::vector<Case> cases = {
        {"OnEnable adds a component", addComponent, nullptr,
         Cat({{"A.OnDisable"}, othersOff, {"A.OnEnable", "N.Awake", "N.OnEnable"}, othersOn})},
        {"OnDisable adds a component", nullptr, addComponent,
         Cat({{"A.OnDisable"}, othersOff, {"A.OnEnable", "N.Awake", "N.OnEnable"}, othersOn})},
        {"OnEnable adds a sibling", addSibling, nullptr,
         Cat({{"A.OnDisable"}, othersOff, {"A.OnEnable", "X.Awake", "X.OnEnable"}, othersOn})},
        {"OnDisable adds a sibling", nullptr, addSibling,
         Cat({{"A.OnDisable"}, othersOff, {"A.OnEnable"}, othersOn, {"X.Awake", "X.OnEnable"}})},
        {"OnEnable moves its object out", leaveParent, nullptr,
         Cat({{"A.OnDisable"}, othersOff, {"A.OnEnable"}, othersOn})},
        // Moved out from under the inactive parent, "a" is shown again at once.
        {"OnDisable moves its object out", nullptr, leaveParent,
         Cat({{"A.OnDisable", "A.OnEnable"}, othersOff, othersOn})},
    };
    for (const Case& k : cases) {
        Scene s;
        GameObject* p = s.CreateObject("p");
        auto* hooked = s.CreateObject("a", p)->AddComponent<Hooked>("A");
        for (const char* n : {"B", "C", "D"})
            s.CreateObject(n, p)->AddComponent<Recorder>(n);
        s.Begin();
        // Set only after Begin, whose own OnEnable would otherwise use up the hook before the walk
        // under test.
        hooked->onEnable = k.onEnable;
        hooked->onDisable = k.onDisable;
        callLog.clear();
        p->SetActive(false);
        p->SetActive(true);
        EXPECT_EQ(callLog, k.expected) << k.name;
    }
}

namespace {
// Holds the numbers of the components in the order they updated, one entry for each Update.
std::vector<int> updateCount;

class Numbered : public Component {
  public:
    explicit Numbered(int n) : n_(n) {}
    void Update() override { updateCount.push_back(n_); }

  private:
    int n_;
};
} // namespace

TEST(Scene, UpdatesKeepTheOrderComponentsCameInWhileOthersComeAndGo) {
    // Rounds of destroying objects and single components and adding new ones; every frame the
    // survivors update in the order they were added, and the destroyed never again.
    Scene s;
    std::vector<int> alive; // numbers in the order they were added
    std::vector<std::pair<int, Component*>> live;
    int next = 0;
    // The number carries on across rounds and is never reused, so a destroyed component cannot be
    // mistaken for a newer one.
    auto add = [&](int count) {
        for (int i = 0; i < count; ++i, ++next) {
            GameObject* o = s.CreateObject("n");
            live.emplace_back(next, o->AddComponent<Numbered>(next));
            alive.push_back(next);
        }
    };
    add(40);
    s.Begin();
    for (int round = 0; round < 8; ++round) {
        std::vector<std::pair<int, Component*>> keep;
        for (size_t i = 0; i < live.size(); ++i) {
            // Takes every third entry, starting one place later each round. Round 0 removes 0, 3,
            // up to 39, which is 14 of 40, leaving 26 before 7 new ones are added.
            if (i % 3 == size_t(round % 3)) {
                // Odd rounds destroy the whole object, even rounds only the component, leaving its
                // object empty.
                if (round % 2)
                    s.Destroy(live[i].second->gameObject());
                else
                    s.Destroy(live[i].second);
                alive.erase(std::find(alive.begin(), alive.end(), live[i].first));
            } else {
                keep.push_back(live[i]);
            }
        }
        live = std::move(keep);
        RunFrames(s, 1); // the destroyed still update in this frame, then go
        add(7 + round);
        // Dropped so that only the next frame counts, in which the newly added must already
        // update, after all the older ones.
        updateCount.clear();
        RunFrames(s, 1);
        EXPECT_EQ(updateCount, alive) << "round " << round;
    }
}

namespace {
class Juggler : public Component {
  public:
    int ticks = 0;
    int* unwound = nullptr;
    // A routine's locals unwind when it is stopped; this one reads its component on the way.
    struct Unwind {
        Juggler* j;
        // Goes through the component to reach the counter, so the component must still exist when
        // the routine's locals are destroyed. The pointer has to be set before a routine starts.
        ~Unwind() { ++*j->unwound; }
    };
    Routine Loop() {
        Unwind u{this};
        while (true) {
            co_await NextFrame();
            ++ticks;
        }
    }
    // Ends by itself after one frame, to show that a normal end unwinds once, just as a stop does.
    Routine Once() {
        Unwind u{this};
        co_await NextFrame();
    }
};
} // namespace

TEST(Scene, StoppingRoutinesEndsJustThoseAskedForAndUnwindsThemWhileTheirOwnerLives) {
    Scene s;
    int unwoundA = 0, unwoundB = 0;
    auto* a = s.CreateObject("a")->AddComponent<Juggler>();
    auto* b = s.CreateObject("b")->AddComponent<Juggler>();
    a->unwound = &unwoundA;
    b->unwound = &unwoundB;
    s.Begin();
    // Three routines on a and two on b; only this one is stopped by its id.
    const RoutineId first = a->StartRoutine(a->Loop());
    a->StartRoutine(a->Loop());
    a->StartRoutine(a->Once());
    b->StartRoutine(b->Loop());
    b->StartRoutine(b->Loop());
    RunFrames(s, 2);
    EXPECT_EQ(unwoundA, 1); // Once has ended
    a->StopRoutine(first);
    a->StopRoutine(first); // already stopped: nothing more
    EXPECT_EQ(unwoundA, 2);
    // Left are a's second Loop and both of b's.
    EXPECT_EQ(s.RoutineCount(), 3u);
    a->StopAllRoutines();
    EXPECT_EQ(unwoundA, 3);
    const int bTicks = b->ticks;
    RunFrames(s, 3);
    // Two loops tick once each in 3 frames, which makes 6: stopping a's routines has not touched
    // b's.
    EXPECT_EQ(b->ticks, bTicks + 6);
    s.Destroy(b->gameObject());
    RunFrames(s, 1);
    // Destroying the owner ends both loops, and each unwinds exactly once.
    EXPECT_EQ(unwoundB, 2);
    EXPECT_EQ(s.RoutineCount(), 0u);
}
