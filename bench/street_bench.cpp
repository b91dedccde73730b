// What a full street costs: one frame with the spawner's 40 zombies walking (the most it lets
// live), against the same scene with an empty street; the difference is the zombies' share
// (their scripts, skeletons and kinematic bodies).
//
// Then the street in a fight, frame by frame, so the spikes show beside the mean: a returning
// player's largest house with a strong unit in every window, the street kept at N zombies, and
// at the peak a 30-zombie wave walking in on top (BM_PeakFightFrame) or the helicopter bombing
// (BM_PeakBombingFrame). Each prints the mean and the 99th percentile of the whole frame, the
// mean of Box2D's own step inside it (the bare physics library on the same world) and the ratio
// of the two. BM_StreetGrowth/40, /80 and /160 is the growth probe: the same fight with 40, 80
// and 160 street zombies (more than play ever lets live), to see how the p99 grows with them.
#include "app/Session.h"
#include "board/UnitSpawner.h"
#include "defence/House.h"
#include "defence/RescueCall.h"
#include "defence/WaveManager.h"
#include "defence/Zombie.h"
#include "defence/ZombieSpawner.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/storage/SaveStore.h"
#include "scene/GameData.h"
#include "scene/GameSceneBuilder.h"
#include "state/SaveKeys.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace mf;

namespace {
struct Street {
    std::string dir;
    std::unique_ptr<Session> session;

    explicit Street(int zombies) {
        std::string pattern = (std::filesystem::temp_directory_path() / "mf_bench_XXXXXX").string();
        dir = mkdtemp(pattern.data()) ? pattern : std::string("/tmp/mf_bench");
        Options o;
        o.headless = true;
        o.offline = true; // a frame must not wait on the network
        o.saveDir = dir;
        // Only the zombies put here: no free boxes, no countdown that ends.
        session = std::make_unique<Session>(o, GameSceneBuilder::Make([](GameData& d) {
                                                d.unitSpawner.minimumInterval = 10000;
                                                d.unitSpawner.maximumInterval = 10001;
                                                d.zombies.spawnInterval = Curve({{0, 100000}});
                                            }));
        session->RunSeconds(0.6);
        ZombieSpawner& spawner = *ZombieSpawner::Instance;
        for (int i = 0; i < zombies; ++i) {
            const ZombieTemplate& t = spawner.allZombies[size_t(i) % spawner.allZombies.size()];
            const Vec2 at = spawner.objectForGettingPosition->position();
            spawner.SpawnZombie(t, {at.x - 0.25f * float(i), at.y + 0.003f * float(i % 30), 0.0f}, 0.0f);
        }
        session->RunSeconds(0.1);
    }
    ~Street() {
        session.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // Zombies near the house go back to the right end, so the street stays full.
    void KeepFull() {
        for (const Ref<GameObject>& z : ZombieSpawner::Instance->liveZombies)
            if (GameObject* o = z.get(); o && o->localPosition.x < -300.0f) o->localPosition.x += 800.0f;
    }
};

void StreetFrame(benchmark::State& state, int zombies) {
    Street s(zombies);
    int frame = 0;
    for (auto _ : state) {
        if (++frame % 50 == 0) {
            state.PauseTiming();
            s.KeepFull();
            state.ResumeTiming();
        }
        s.session->Frame();
    }
    state.counters["zombies"] = double(ZombieSpawner::Instance->CountLiveZombies());
}

// A returning player's largest house, a strong unit in every window, and a street kept at a
// given number of zombies by hand (the spawner's own pace would never reach 160).
class StreetFight {
  public:
    explicit StreetFight(int streetZombies) : streetZombies_(streetZombies) {
        std::string pattern = (std::filesystem::temp_directory_path() / "mf_street_XXXXXX").string();
        dir_ = mkdtemp(pattern.data()) ? pattern : "/tmp";
        {
            auto store = SaveStore::Open(dir_);
            store->SaveInt(SaveKeys::HouseNumber, 4);
            store->SaveInt(SaveKeys::NumberOfAvailableTiles, 13);
            // Past the opening tutorial, which would hold the street and the waves.
            store->SaveBool(SaveKeys::TutorialIsFinished, true);
            store->SaveBool(SaveKeys::StartWaveTutorial, false);
        }
        Options o;
        o.headless = true;
        o.offline = true;
        o.saveDir = dir_;
        o.seed = 3;
        session = std::make_unique<Session>(o, GameSceneBuilder::Make([](GameData& d) {
                                                d.unitSpawner.minimumInterval = 10000;
                                                d.unitSpawner.maximumInterval = 10001;
                                                // the waves come when the bench sends them
                                                d.waves.timeToNextWave.assign(d.waves.waves.size(), 86400);
                                            }));
        session->RunSeconds(0.6);
        for (int i = 0; i < 6; ++i)
            if (BoardUnit* u = UnitSpawner::Instance->SpawnExistingItem(UnitType::Twelfth, i))
                House::Instance->FindSlotForUnit(u);
        session->RunSeconds(1.5);
        ZombieSpawner::Instance->spawnerIsActive = false; // the street is kept full by hand
        TopUp();
        session->RunSeconds(3.0); // projectiles in the air, zombies walking and dying
    }
    ~StreetFight() {
        session.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    StreetFight(const StreetFight&) = delete;
    StreetFight& operator=(const StreetFight&) = delete;

    int StreetZombies() const {
        int n = 0;
        for (const Ref<GameObject>& z : ZombieSpawner::Instance->liveZombies)
            if (const auto* script = z ? z->GetComponent<Zombie>() : nullptr;
                script && !script->thisIsWaveZombie)
                ++n;
        return n;
    }
    // The street zombies are spread over its width, beyond the right edge.
    void TopUp() {
        ZombieSpawner& sp = *ZombieSpawner::Instance;
        for (int n = StreetZombies(); n < streetZombies_; ++n) {
            const ZombieTemplate& t = sp.allZombies[size_t(next_++ % 6)];
            Vector3 at = sp.GetRandomPosition();
            at.x -= float(next_ % 10) * 1.0f;
            sp.SpawnZombie(t, at, 0);
        }
    }
    std::unique_ptr<Session> session;

  private:
    std::string dir_;
    int streetZombies_;
    int next_ = 0;
};

enum class Peak { Street, Wave, Bombing };

// Times every frame on its own; the counters give the mean, the 99th percentile, Box2D's own
// step per frame and what the scene held (zombies alive, bombings, kills), so a figure is only
// quoted for a scene that really held the load.
void FightFrames(benchmark::State& state, int streetZombies, Peak peak) {
    StreetFight f(streetZombies);
    WaveManager& waves = *WaveManager::Instance;
    RescueCall& sos = *RescueCall::Instance;
    PhysicsWorld& physics = PhysicsWorld::Of(f.session->scene());
    std::vector<double> frames, quiet; // quiet: the frames with no helicopter in the air
    frames.reserve(size_t(state.max_iterations));
    quiet.reserve(size_t(state.max_iterations));
    double box2d = 0, glue = 0, alive = 0; // glue: the bodies and transforms kept in step
    int64_t most = 0, bombingsSent = 0;
    const int64_t kills0 = ZombieSpawner::Instance->stats.kills;
    const int64_t bombings0 = ZombieSpawner::Instance->stats.bombings;
    for (auto _ : state) {
        f.TopUp();
        if (peak == Peak::Wave && !waves.WaveIsRunning() && waves.countdownSeconds > 1) {
            // The timer's last second: the wave of the 30th level walks in at its end.
            waves.currentWaveLevel = 30;
            waves.countdownSeconds = 1;
        }
        if (peak == Peak::Bombing && !sos.BombingRuns()) {
            sos.StartRoutine(sos.HelicopterBombing([] {}));
            ++bombingsSent;
        }
        const double solver0 = physics.SecondsInBox2D(), stepping0 = physics.SecondsStepping();
        const auto began = std::chrono::steady_clock::now();
        f.session->Frame(0.01);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        state.SetIterationTime(wall);
        frames.push_back(wall);
        if (!sos.BombingRuns()) quiet.push_back(wall);
        box2d += physics.SecondsInBox2D() - solver0;
        glue += (physics.SecondsStepping() - stepping0) - (physics.SecondsInBox2D() - solver0);
        const int live = ZombieSpawner::Instance->CountLiveZombies();
        alive += live;
        most = std::max<int64_t>(most, live);
    }
    if (frames.empty()) return;
    const double n = double(frames.size());
    double sum = 0;
    for (double s : frames)
        sum += s;
    auto p99Of = [](std::vector<double>& v) {
        if (v.empty()) return 0.0;
        std::sort(v.begin(), v.end());
        return v[std::min(v.size() - 1, size_t(0.99 * double(v.size())))];
    };
    const double p99 = p99Of(frames);
    if (peak != Peak::Bombing) state.counters["p99_quiet_us"] = p99Of(quiet) * 1e6;
    state.counters["max_us"] = frames.back() * 1e6;
    state.counters["mean_us"] = sum / n * 1e6;
    state.counters["p99_us"] = p99 * 1e6;
    state.counters["box2d_us"] = box2d / n * 1e6;
    state.counters["physics_glue_us"] = glue / n * 1e6;
    state.counters["frame_per_box2d"] = box2d > 0 ? sum / box2d : 0;
    state.counters["zombies_mean"] = alive / n;
    state.counters["zombies_most"] = double(most);
    state.counters["kills"] = double(ZombieSpawner::Instance->stats.kills - kills0);
    state.counters["bombings"] =
        double(std::max(bombingsSent, ZombieSpawner::Instance->stats.bombings - bombings0));
    state.counters["bodies"] = double(physics.BodyCount());
}
} // namespace

static void BM_EmptyStreetFrame(benchmark::State& state) {
    StreetFrame(state, 0);
}
BENCHMARK(BM_EmptyStreetFrame)->Unit(benchmark::kMicrosecond);

static void BM_FullStreetFrame(benchmark::State& state) {
    StreetFrame(state, 40);
}
BENCHMARK(BM_FullStreetFrame)->Unit(benchmark::kMicrosecond);

// 40 street zombies, a 30-zombie wave sent whenever the last is over, the house firing.
static void BM_PeakFightFrame(benchmark::State& state) {
    FightFrames(state, 40, Peak::Wave);
}
BENCHMARK(BM_PeakFightFrame)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(4000);

// The same street while the helicopter flies one run after another.
static void BM_PeakBombingFrame(benchmark::State& state) {
    FightFrames(state, 40, Peak::Bombing);
}
BENCHMARK(BM_PeakBombingFrame)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(4000);

static void BM_StreetGrowth(benchmark::State& state) {
    FightFrames(state, int(state.range(0)), Peak::Street);
}
BENCHMARK(BM_StreetGrowth)
    ->Arg(40)
    ->Arg(80)
    ->Arg(160)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(3000);

BENCHMARK_MAIN();
