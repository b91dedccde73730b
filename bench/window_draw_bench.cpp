// A frame of the game as a window shows it: the quiet street and the fight at its busiest (see
// FullFight.h), played, drawn and presented in a real window at the default size (540 x 960)
// and at 1080 x 1920. Each frame is split into logic (the scene's frame less the solver), physics
// (the solver's steps), drawing (Renderer::Draw) and presenting (SDL_RenderPresent, where a GL
// back end does most of its work), and the CPU time of all the process's threads a frame took
// (llvmpipe rasterises on a thread a core). Also reports the resident memory's high-water mark.
// An empty frame (clear and present) gives what the display costs whatever is drawn.
//
// MF_BENCH_SCREENSHOT=path.png saves the 1080 x 1920 full fight as it is drawn, to look at.
//
// Needs a display: run it under Xvfb (`Xvfb :71 -screen 0 1280x1024x24 &` then DISPLAY=:71).
// SDL_RENDER_DRIVER chooses the back end: software, opengl or opengles2 (Mesa's llvmpipe under
// Xvfb); the label names the one in use.
#include "FullFight.h"
#include "platform/Platform.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Atlas.h"
#include "platform/render/Renderer.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

using namespace mf;

namespace {
double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// CPU seconds of every thread of the process so far (a GL back end on llvmpipe draws on many).
double ProcessCpuSeconds() {
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
    return seconds(use.ru_utime) + seconds(use.ru_stime);
}

// The process's resident memory at its highest so far, in MiB (VmHWM of /proc/self/status).
double PeakResidentMiB() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

void DrawnFrames(benchmark::State& state, bool busy) {
    std::string err;
    if (!platform::Init(false, &err)) {
        state.SkipWithError(err.c_str());
        return;
    }
    {
        bench::Fight f(busy);
        const int width = int(state.range(0)), height = int(state.range(1));
        auto r = Renderer::CreateWindowed("Mergefront bench", width, height, &err);
        if (!r) {
            state.SkipWithError(("no window (run under Xvfb): " + err).c_str());
            return;
        }
        r->LoadTextures(Atlas::Main(), nullptr);
        Scene* scene = &f.session->scene();
        const PhysicsWorld& physics = PhysicsWorld::Of(*scene);
        for (int i = 0; i < 5; ++i) { // the text textures are made, the lists grow
            f.session->Frame(0.01);
            r->Draw(*scene);
            r->Present();
        }
        if (const char* shot = std::getenv("MF_BENCH_SCREENSHOT"); shot && busy && width == 1080)
            r->SaveScreenshot(shot, nullptr); // the full fight as the frames below draw it
        double logic = 0, solver = 0, draw = 0, present = 0, cpu = 0;
        int sprites = 0;
        int64_t textsMade = 0;
        for (auto _ : state) {
            state.PauseTiming();
            f.TopUp();
            platform::Pump(scene->input, r.get());
            state.ResumeTiming();
            const double stepped = physics.SecondsStepping();
            const double cpu0 = ProcessCpuSeconds();
            const double t0 = Now();
            f.session->Frame(0.01);
            const double t1 = Now();
            r->Draw(*scene);
            const double t2 = Now();
            r->Present();
            const double t3 = Now();
            cpu += ProcessCpuSeconds() - cpu0;
            const double inSolver = physics.SecondsStepping() - stepped;
            solver += inSolver;
            logic += (t1 - t0) - inSolver;
            draw += t2 - t1;
            present += t3 - t2;
            sprites = r->stats().sprites + r->stats().images + r->stats().texts;
            textsMade += r->stats().textsMade;
        }
        const double frames = double(state.iterations());
        state.counters["logic_ms"] = logic / frames * 1e3;
        state.counters["physics_ms"] = solver / frames * 1e3;
        state.counters["draw_ms"] = draw / frames * 1e3;
        state.counters["present_ms"] = present / frames * 1e3;
        state.counters["drawing_ms"] = (draw + present) / frames * 1e3;
        // The whole frame's CPU over all threads: what the frame costs the machine, load or not.
        state.counters["cpu_ms"] = cpu / frames * 1e3;
        state.counters["drawn"] = sprites;
        state.counters["texts_made"] = double(textsMade) / frames;
        state.counters["zombies"] = double(ZombieSpawner::Instance->CountLiveZombies());
        state.counters["vmhwm_mib"] = PeakResidentMiB();
        state.SetLabel(r->DriverName());
    }
    platform::Shutdown();
}
} // namespace

// Nothing but the clear and the present: what the display itself costs a frame (under Xvfb the
// picture is copied to the X server), to take off the others for the drawing's own cost.
static void BM_EmptyFrame(benchmark::State& state) {
    std::string err;
    if (!platform::Init(false, &err)) {
        state.SkipWithError(err.c_str());
        return;
    }
    {
        auto r = Renderer::CreateWindowed("Mergefront bench", int(state.range(0)), int(state.range(1)), &err);
        if (!r) {
            state.SkipWithError(("no window (run under Xvfb): " + err).c_str());
            return;
        }
        Scene empty(1);
        double cpu = 0;
        for (auto _ : state) {
            const double cpu0 = ProcessCpuSeconds();
            r->Draw(empty);
            r->Present();
            cpu += ProcessCpuSeconds() - cpu0;
        }
        state.counters["cpu_ms"] = cpu / double(state.iterations()) * 1e3;
        state.SetLabel(r->DriverName());
    }
    platform::Shutdown();
}
BENCHMARK(BM_EmptyFrame)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_QuietStreetDrawn(benchmark::State& state) {
    DrawnFrames(state, false);
}
BENCHMARK(BM_QuietStreetDrawn)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

static void BM_FullFightDrawn(benchmark::State& state) {
    DrawnFrames(state, true);
}
BENCHMARK(BM_FullFightDrawn)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3.0);

BENCHMARK_MAIN();
