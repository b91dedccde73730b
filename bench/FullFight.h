#pragma once
// The fight at its busiest, as the benchmarks set it up: the largest house with a strong unit in
// every window, forty zombies kept walking the street (TopUp) and the projectiles in flight. A
// quiet one (busy = false) is the same house and street with no unit and no zombie.
#include "app/Session.h"
#include "board/UnitSpawner.h"
#include "defence/House.h"
#include "defence/Zombie.h"
#include "defence/ZombieSpawner.h"
#include "platform/storage/SaveStore.h"
#include "scene/GameSceneBuilder.h"
#include "state/SaveKeys.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace mf::bench {
class Fight {
  public:
    explicit Fight(bool busy = true) : busy_(busy) {
        std::string pattern = (std::filesystem::temp_directory_path() / "mf_fight_XXXXXX").string();
        dir_ = mkdtemp(pattern.data()) ? pattern : "/tmp";
        {
            auto store = SaveStore::Open(dir_);
            store->SaveInt(SaveKeys::HouseNumber, 4);
            store->SaveInt(SaveKeys::NumberOfAvailableTiles, 13);
        }
        Options o;
        o.headless = true;
        o.offline = true; // a frame must not wait on the network
        o.saveDir = dir_;
        o.seed = 3;
        session = std::make_unique<Session>(o, GameSceneBuilder::Make([](GameData& d) {
                                                d.unitSpawner.minimumInterval =
                                                    10000; // no free boxes: the board stays as set
                                                d.unitSpawner.maximumInterval = 10001;
                                                // the waves come when the bench sends them
                                                d.waves.timeToNextWave.assign(d.waves.waves.size(), 86400);
                                            }));
        session->RunSeconds(0.6);
        if (!busy_) {
            ZombieSpawner::Instance->spawnerIsActive = false;
            session->RunSeconds(1.0);
            return;
        }
        // Strong enough units to kill at a steady beat, one in every window.
        for (int i = 0; i < 6; ++i)
            if (BoardUnit* u = UnitSpawner::Instance->SpawnExistingItem(UnitType::Twelfth, i))
                House::Instance->FindSlotForUnit(u);
        session->RunSeconds(1.5);
        ZombieSpawner::Instance->spawnerIsActive = false; // the street is kept full by hand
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
        if (!busy_) return;
        ZombieSpawner& sp = *ZombieSpawner::Instance;
        auto street = [&sp] {
            int n = 0;
            for (const Ref<GameObject>& z : sp.liveZombies)
                if (const auto* script = z ? z->GetComponent<Zombie>() : nullptr;
                    script && !script->thisIsWaveZombie)
                    ++n;
            return n;
        };
        while (street() < 40) {
            const ZombieTemplate& t = sp.allZombies[size_t(next_++ % 6)];
            Vector3 at = sp.GetRandomPosition();
            at.x -= float(next_ % 10) * 1.0f;
            sp.SpawnZombie(t, at, 0);
        }
    }
    std::unique_ptr<Session> session;

  private:
    std::string dir_;
    bool busy_ = true;
    int next_ = 0;
};
} // namespace mf::bench
