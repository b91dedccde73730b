// The cost of the fight at its busiest: the largest house with every window firing, 40 zombies
// walking the street and the projectiles in flight; then the same with a 30-zombie wave walking
// in on top, and with the helicopter bombing the street. Logic and physics only (headless frames
// draw nothing). Reported per 0.01 s frame, as a share of the 10 ms frame budget, and as game
// seconds played per wall second.
#include "FullFight.h"
#include "defence/RescueCall.h"
#include "defence/WaveManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>

using namespace mf;
using mf::bench::Fight;

static void BM_FightFrame(benchmark::State& state) {
    Fight f;
    int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.TopUp();
        state.ResumeTiming();
        f.session->Frame(0.01);
        ++frames;
    }
    state.counters["zombies"] = double(ZombieSpawner::Instance->CountLiveZombies());
    state.counters["shots"] = benchmark::Counter(double(ZombieSpawner::Instance->stats.shots));
    state.counters["game_s_per_wall_s"] =
        benchmark::Counter(double(frames) * 0.01, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FightFrame)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

// The busiest frame with a wave of 30 walking in on top (the 30th level's): a new one is sent
// whenever the last is over. The counters show that the waves really come: the most zombies alive
// at once, the most of them from a wave, and the waves that walked in.
static void BM_WaveFrame(benchmark::State& state) {
    Fight f;
    if (!f.BringWave()) {
        state.SkipWithError("no wave zombie walked in a minute: the frames would measure no wave");
        return;
    }
    int64_t frames = 0, sent = 1, most = 0, mostFromWave = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.TopUp();
        if (f.SendWave()) ++sent;
        state.ResumeTiming();
        f.session->Frame(0.01);
        state.PauseTiming();
        most = std::max<int64_t>(most, ZombieSpawner::Instance->CountLiveZombies());
        mostFromWave = std::max<int64_t>(mostFromWave, bench::WaveZombiesAlive());
        state.ResumeTiming();
        ++frames;
    }
    state.counters["zombies_most"] = double(most);
    state.counters["wave_zombies_most"] = double(mostFromWave);
    state.counters["waves"] = double(sent);
    state.counters["game_s_per_wall_s"] =
        benchmark::Counter(double(frames) * 0.01, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WaveFrame)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

// An hour of the realistic fight and of the quiet game (FullFight.h), in 0.01 s frames: game
// seconds played per wall second.
static void RealisticHour(benchmark::State& state, bool fight) {
    for (auto _ : state) {
        state.PauseTiming();
        bench::RealisticGame g(fight);
        state.ResumeTiming();
        g.Play(bench::RealisticGame::HourSeconds);
        state.PauseTiming();
        state.counters["kills"] = double(ZombieSpawner::Instance->stats.kills);
        state.counters["waves"] =
            double(ZombieSpawner::Instance->stats.wavesWon + ZombieSpawner::Instance->stats.wavesLost);
        state.counters["videos_closed"] = double(g.videosClosed);
        g.session.reset();
        state.ResumeTiming();
    }
    state.counters["game_s_per_wall_s"] = benchmark::Counter(
        double(state.iterations()) * bench::RealisticGame::HourSeconds, benchmark::Counter::kIsRate);
}
static void BM_RealisticFightHour(benchmark::State& state) {
    RealisticHour(state, true);
}
BENCHMARK(BM_RealisticFightHour)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
static void BM_QuietGameHour(benchmark::State& state) {
    RealisticHour(state, false);
}
BENCHMARK(BM_QuietGameHour)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// The busiest frame while the helicopter flies its run and its bombs fall and blow up; a new
// one comes as soon as the last has gone.
static void BM_BombingFrame(benchmark::State& state) {
    Fight f;
    RescueCall& sos = *RescueCall::Instance;
    int64_t frames = 0, bombings = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.TopUp();
        if (!sos.BombingRuns()) {
            sos.StartRoutine(sos.HelicopterBombing([] {}));
            ++bombings;
        }
        state.ResumeTiming();
        f.session->Frame(0.01);
        ++frames;
    }
    state.counters["bombings"] = double(bombings);
    state.counters["game_s_per_wall_s"] =
        benchmark::Counter(double(frames) * 0.01, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BombingFrame)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

BENCHMARK_MAIN();
