// What a full street costs: one frame with the spawner's 40 zombies walking (the most it lets
// live), against the same scene with an empty street; the difference is the zombies' share
// (their scripts, skeletons and kinematic bodies).
#include "app/Session.h"
#include "defence/ZombieSpawner.h"
#include "platform/core/GameObject.h"
#include "scene/GameData.h"
#include "scene/GameSceneBuilder.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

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
} // namespace

static void BM_EmptyStreetFrame(benchmark::State& state) {
    StreetFrame(state, 0);
}
BENCHMARK(BM_EmptyStreetFrame)->Unit(benchmark::kMicrosecond);

static void BM_FullStreetFrame(benchmark::State& state) {
    StreetFrame(state, 40);
}
BENCHMARK(BM_FullStreetFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
