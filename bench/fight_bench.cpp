// The cost of the fight at its busiest: the largest house with every window firing, 40 zombies
// walking the street and the projectiles in flight; then the same with a 30-zombie wave walking
// in on top, and with the helicopter bombing the street. Logic and physics only (headless frames
// draw nothing). Reported per 0.01 s frame, as a share of the 10 ms frame budget, and as game
// seconds played per wall second.
#include "app/Session.h"
#include "board/UnitSpawner.h"
#include "defence/SOS_Call.h"
#include "defence/Spawner.h"
#include "defence/UnitsFieldCombat.h"
#include "defence/WaveManager.h"
#include "defence/ZombieScript.h"
#include "platform/storage/SaveStore.h"
#include "scene/GameSceneBuilder.h"
#include "state/Statics.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

using namespace mf;

namespace {
class Fight {
  public:
    Fight() {
        std::string pattern = (std::filesystem::temp_directory_path() / "mf_fight_XXXXXX").string();
        dir_ = mkdtemp(pattern.data()) ? pattern : "/tmp";
        {
            auto store = SaveStore::Open(dir_);
            store->SaveInt(Statics::UnitsFieldCombatHouseNumber, 4);
            store->SaveInt(Statics::NumberOfAvailableTiles, 13);
        }
        Options o;
        o.headless = true;
        o.offline = true; // a frame must not wait on the network
        o.saveDir = dir_;
        o.seed = 3;
        session = std::make_unique<Session>(o, GameSceneBuilder::Make([](GameData& d) {
                                                d.unitSpawner.MinimumInterval =
                                                    10000; // no free boxes: the board stays as set
                                                d.unitSpawner.MaximumInterval = 10001;
                                                // the waves come when the bench sends them
                                                d.waves.TimeToNextWave.assign(d.waves.Waves.size(), 86400);
                                            }));
        session->RunSeconds(0.6);
        // Strong enough units to kill at a steady beat, one in every window.
        for (int i = 0; i < 6; ++i)
            if (UnitScript* u = UnitSpawner::Instance->SpawnExistingItem(UnitType::Twelfth, i))
                UnitsFieldCombat::Instance->FindSlotForUnit(u);
        session->RunSeconds(1.5);
        Spawner::Instance->SpawnerIsActive = false; // the street is kept full by hand
        TopUp();
        session->RunSeconds(3.0); // projectiles in the air, zombies walking and dying
    }
    ~Fight() {
        session.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // Forty zombies walk the street at all times, spread over its width (a wave's come on top).
    void TopUp() {
        Spawner& sp = *Spawner::Instance;
        auto street = [&sp] {
            int n = 0;
            for (const Ref<GameObject>& z : sp.ZombiesAlredyExist)
                if (const auto* script = z ? z->GetComponent<ZombieScript>() : nullptr;
                    script && !script->thisIsWaveZombie)
                    ++n;
            return n;
        };
        while (street() < 40) {
            const ZombieTemplate& t = sp.AllZombies[size_t(next_++ % 6)];
            Vector3 at = sp.GetRandomPosition();
            at.x -= float(next_ % 10) * 1.0f;
            sp.SpawnZombie(t, at, 0);
        }
    }
    std::unique_ptr<Session> session;

  private:
    std::string dir_;
    int next_ = 0;
};
} // namespace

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
    state.counters["zombies"] = double(Spawner::Instance->CountLiveZombies());
    state.counters["shots"] = benchmark::Counter(double(Spawner::Instance->stats.shots));
    state.counters["game_s_per_wall_s"] =
        benchmark::Counter(double(frames) * 0.01, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FightFrame)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

// The busiest frame with a wave of 30 walking in on top (the 30th level's): a new one is sent
// whenever the last is over.
static void BM_WaveFrame(benchmark::State& state) {
    Fight f;
    WaveManager& waves = *WaveManager::Instance;
    int64_t frames = 0, sent = 0, most = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.TopUp();
        if (!waves.WaveIsRunning() && waves._time > 1) {
            // The timer's last second: the wave of the 30th level walks in at its end.
            waves._currentWaveLevel = 30;
            waves._time = 1;
            ++sent;
        }
        state.ResumeTiming();
        f.session->Frame(0.01);
        most = std::max<int64_t>(most, Spawner::Instance->CountLiveZombies());
        ++frames;
    }
    state.counters["zombies_most"] = double(most);
    state.counters["waves"] = double(sent);
    state.counters["game_s_per_wall_s"] =
        benchmark::Counter(double(frames) * 0.01, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WaveFrame)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

// The busiest frame while the helicopter flies its run and its bombs fall and blow up; a new
// one comes as soon as the last has gone.
static void BM_BombingFrame(benchmark::State& state) {
    Fight f;
    SOS_Call& sos = *SOS_Call::Instance;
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
