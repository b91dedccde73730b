// One frame of a scene in which 200 dynamic bodies fall onto a floor and pile up.
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {
// Bodies start in rows of twenty, 0.45 apart and 0.3 wide, so neighbours begin with a gap of 0.15.
// Body 25 starts at x = -4.5 + 5 * 0.45 = -2.25 and y = -6 + 0.6 = -5.4.
std::unique_ptr<mf::Scene> MakeScene(int bodies) {
    auto scene = std::make_unique<mf::Scene>(7);
    scene->AddSystem(std::make_unique<mf::PhysicsWorld>(*scene));
    mf::GameObject* floor = scene->CreateObject("floor");
    floor->tag = "Floor";
    floor->SetPosition({0, -9});
    floor->AddComponent<mf::BoxCollider2D>(mf::Vec2{10.8f, 0.5f});
    for (int i = 0; i < bodies; ++i) {
        mf::GameObject* o = scene->CreateObject("body");
        o->SetPosition({-4.5f + float(i % 20) * 0.45f, -6 + float(i / 20) * 0.6f});
        o->AddComponent<mf::Rigidbody2D>();
        // Odd bodies are boxes and even ones circles of the same width. As a row holds twenty,
        // each column keeps one shape.
        if (i % 2)
            o->AddComponent<mf::BoxCollider2D>(mf::Vec2{0.3f, 0.3f});
        else
            o->AddComponent<mf::CircleCollider2D>(0.15f);
    }
    scene->Begin();
    return scene;
}
} // namespace

static void BM_FrameWith200FallingBodies(benchmark::State& state) {
    std::unique_ptr<mf::Scene> scene;
    int frame = 0;
    for (auto _ : state) {
        // Frame 0 passes this test too, which creates the first scene before it is used. After
        // that, 300 frames of 0.02 s give each pile 6 simulated seconds.
        if (frame % 300 == 0) { // start again before the pile falls asleep
            state.PauseTiming();
            scene = MakeScene(200);
            state.ResumeTiming();
        }
        scene->Frame(0.02f); // one physics step per frame
        scene->input.EndFrame();
        ++frame;
    }
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_FrameWith200FallingBodies)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
