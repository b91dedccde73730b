// What tearing down and growing the scene tree costs as the scene grows. Destroying 200 objects
// (each with a walking routine, a tween and two components) and adding 200 children under a
// parent are timed in scenes of 1,000 and 16,000 components; both should cost the same at
// either size.
//
// Only the work itself is counted (manual time): the Destroy calls plus the end-of-frame
// destruction, which starts right after the last system's AfterUpdate. The frame's Update walk
// over every component of the scene is not part of destroying and is left out.
// Iteration counts are fixed because each iteration also runs whole frames, which the manual time
// leaves out but the wall clock does not.
#include "platform/core/Scene.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

using namespace mf;

namespace {
using Clock = std::chrono::steady_clock;

class Idle : public Component {};

class Walker : public Component {
  public:
    void Start() override { StartRoutine(Walk()); }
    Routine Walk() {
        while (true) {
            co_await Wait(1.0f);
            gameObject()->localPosition.x += 0.01f;
        }
    }
};

// Notes when the frame's last system hook ran: what follows in the frame is its destruction.
class FlushStamp : public SceneSystem {
  public:
    Clock::time_point at;
    void AfterUpdate(Scene&) override { at = Clock::now(); }
};

constexpr int Batch = 200;

// Rows of 50 objects with two components each, one object in four walking and one in eight
// tweening, until the scene holds `components` with the batch included.
GameObject* FillScene(Scene& s, int components) {
    const int fillers = (components - 2 * Batch) / 2;
    GameObject* row = nullptr;
    for (int i = 0; i < fillers; ++i) {
        if (i % 50 == 0) row = s.CreateObject("row");
        GameObject* o = s.CreateObject("cell", row);
        o->AddComponent<Idle>();
        if (i % 4 == 0)
            o->AddComponent<Walker>();
        else
            o->AddComponent<Idle>();
        if (i % 8 == 0) s.tweens.LocalMove(o, {5, 0}, 1000.0f);
    }
    GameObject* street = s.CreateObject("street");
    s.Begin();
    return street;
}

void Step(Scene& s) {
    s.Frame(0.01);
    s.input.EndFrame();
}

size_t RegistrySize(const Scene& s) {
    size_t n = 0;
    std::vector<const GameObject*> stack(s.roots().begin(), s.roots().end());
    while (!stack.empty()) {
        const GameObject* o = stack.back();
        stack.pop_back();
        n += o->components().size();
        stack.insert(stack.end(), o->children().begin(), o->children().end());
    }
    return n;
}
} // namespace

static void BM_Destroy200Objects(benchmark::State& state) {
    Scene s(1);
    auto* stamp = new FlushStamp;
    s.AddSystem(std::unique_ptr<SceneSystem>(stamp));
    GameObject* street = FillScene(s, int(state.range(0)));
    std::vector<GameObject*> batch;
    for (auto _ : state) {
        batch.clear();
        for (int i = 0; i < Batch; ++i) {
            GameObject* z = s.CreateObject("zombie", street);
            z->AddComponent<Walker>();
            z->AddComponent<Idle>();
            s.tweens.LocalMove(z, {-5, 0}, 1000.0f);
            batch.push_back(z);
        }
        Step(s); // they start, and their routines run
        const Clock::time_point t0 = Clock::now();
        for (GameObject* z : batch)
            s.Destroy(z);
        const Clock::time_point t1 = Clock::now();
        Step(s);
        const Clock::time_point t2 = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>((t1 - t0) + (t2 - stamp->at)).count());
    }
    state.counters["components"] = double(RegistrySize(s) + 2 * Batch);
    state.counters["routines"] = double(s.RoutineCount());
}
BENCHMARK(BM_Destroy200Objects)
    ->Arg(1000)
    ->Arg(16000)
    ->Iterations(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

static void BM_Add200Children(benchmark::State& state) {
    // Under a parent that already holds most of the scene.
    Scene s(1);
    GameObject* parent = s.CreateObject("parent");
    for (int i = 0; i < int(state.range(0)); ++i)
        s.CreateObject("cell", parent)->AddComponent<Idle>();
    s.Begin();
    std::vector<GameObject*> batch;
    for (auto _ : state) {
        batch.clear();
        const Clock::time_point t0 = Clock::now();
        for (int i = 0; i < Batch; ++i)
            batch.push_back(s.CreateObject("late", parent));
        const Clock::time_point t1 = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        for (GameObject* o : batch)
            s.Destroy(o);
        Step(s);
    }
    state.counters["children"] = double(parent->childCount());
}
BENCHMARK(BM_Add200Children)
    ->Arg(1000)
    ->Arg(16000)
    ->Iterations(2000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
