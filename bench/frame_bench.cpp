// Frame costs of the engine: an empty scene, and a busy one with 2,000 sprites and 200 running
// routines and tweens, with and without drawing it offscreen.
#include "platform/Platform.h"
#include "platform/core/Scene.h"
#include "platform/render/Atlas.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace mf;

namespace {
class Bobber : public Component {
  public:
    // Never finishes, so the number of running routines stays steady over the run. At 0.01 s a
    // frame, each one wakes about every 25 frames and merely waits in between.
    Routine Bob() {
        while (true) {
            co_await Wait(0.25f);
            gameObject()->localPosition.y += 0.01f;
        }
    }
};

class PingPong : public Component {
  public:
    void Start() override { Go(); }
    // Moves the object to the mirror image of its current x, then calls itself on completion, so
    // each object keeps one tween going: from -5.4 to 5.4 in 0.7 s, then back. The callback holds
    // this, so the component must outlive its tween.
    void Go() {
        const Vec2 to{-gameObject()->localPosition.x, gameObject()->localPosition.y};
        scene().tweens.LocalMove(gameObject(), to, 0.7f).OnComplete([this] { Go(); });
    }
};

std::unique_ptr<Scene> BusyScene() {
    auto s = std::make_unique<Scene>(1);
    if (Atlas::Main().empty()) Atlas::Main().Load(std::string(MF_ASSET_DIR) + "/atlas");
    for (int i = 0; i < 2000; ++i) {
        GameObject* o = s->CreateObject("s");
        char name[32];
        std::snprintf(name, sizeof name, "weapon_%02d", i % 35 + 1);
        o->AddComponent<SpriteRenderer>(name, i % 3, i % 7);
        // Forty to a row, fifty rows: sprite 45 gets x = 5 * 0.27 - 5.4 = -4.05 and y = 0.38 - 9.6
        // = -9.22. It is set before Begin because PingPong's Start mirrors the x it finds.
        o->localPosition = {float(i % 40) * 0.27f - 5.4f, float(i / 40) * 0.38f - 9.6f};
        o->localScale = {0.4f, 0.4f};
        if (i < 200) {
            auto* b = o->AddComponent<Bobber>();
            o->AddComponent<PingPong>();
            s->Begin();
            b->StartRoutine(b->Bob());
        }
    }
    s->Begin();
    return s;
}
} // namespace

static void BM_EmptyFrame(benchmark::State& state) {
    Scene s(1);
    s.Begin();
    for (auto _ : state) {
        s.Frame(0.01f);
        s.input.EndFrame();
    }
}
BENCHMARK(BM_EmptyFrame);

static void BM_BusyFrameUpdate(benchmark::State& state) {
    auto s = BusyScene();
    for (auto _ : state) {
        s->Frame(0.01f);
        s->input.EndFrame();
    }
    state.counters["routines"] = double(s->RoutineCount());
    state.counters["tweens"] = double(s->tweens.Count());
}
BENCHMARK(BM_BusyFrameUpdate)->Unit(benchmark::kMicrosecond);

// Runs the same scene and step as BM_BusyFrameUpdate, so the difference between the two is what
// drawing costs.
static void BM_BusyFrameUpdateAndDraw(benchmark::State& state) {
    platform::Init(true, nullptr);
    auto s = BusyScene();
    std::string err;
    auto r = Renderer::CreateOffscreen(&err);
    if (!r) {
        state.SkipWithError(err.c_str());
        return;
    }
    r->LoadTextures(Atlas::Main(), nullptr);
    for (auto _ : state) {
        s->Frame(0.01f);
        s->input.EndFrame();
        r->Draw(*s);
    }
    state.counters["sprites_drawn"] = double(r->stats().sprites);
}
BENCHMARK(BM_BusyFrameUpdateAndDraw)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
