#pragma once
// The fights the benchmarks play, each defined once here.
//
// Every one is a returning player's game: the save says the opening tutorial is over and the wave
// lesson was had, so no dimmer covers the street and the wave timer runs (a fresh save starts the
// tutorial, which holds the timer at 0 and sends no wave).
//
// Fight: the fight at its busiest, as the frame benchmarks set it up: the largest house with a
// strong unit in every window, forty zombies kept walking the street (TopUp) and the projectiles
// in flight; the waves come when the bench sends them. A quiet one (busy = false) is the same
// house and street with no unit and no zombie.
//
// RealisticGame: what an hour of play costs (the speed figures of `make bench`). The realistic
// fight is a returning player's house of six units firing (house 4, thirteen tiles, a unit of the
// twelfth kind in each of its six windows), with the zombie spawner, the wave timers and the free
// boxes all on the shipped data's own timers, from seed 24, played for one hour of game time in
// 0.01 s frames. The player's one hand in it: the ad break's video is closed as soon as it can be
// (within the second), as a player does; nothing else is touched. The quiet game is the same player's house
// and board with nothing coming: no zombie from the spawner and no wave for the hour.
#include "app/Session.h"
#include "board/UnitSpawner.h"
#include "defence/House.h"
#include "defence/WaveManager.h"
#include "defence/Zombie.h"
#include "defence/ZombieSpawner.h"
#include "platform/Services.h"
#include "platform/services/LocalAds.h"
#include "platform/storage/SaveStore.h"
#include "scene/GameSceneBuilder.h"
#include "state/GamePause.h"
#include "state/SaveKeys.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace mf::bench {
// A save folder made for one bench run and removed after it.
class BenchSaveFolder {
  public:
    BenchSaveFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "mf_fight_XXXXXX").string();
        path = mkdtemp(pattern.data()) ? pattern : "/tmp";
    }
    ~BenchSaveFolder() {
        if (path == "/tmp") return;
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    BenchSaveFolder(const BenchSaveFolder&) = delete;
    BenchSaveFolder& operator=(const BenchSaveFolder&) = delete;
    std::string path;
};

// A returning player's save with the largest house: the tutorial and the wave lesson are behind
// them, so the street is not dimmed and the wave timer counts down.
inline void WriteReturningPlayer(const std::string& dir) {
    auto store = SaveStore::Open(dir);
    if (!store) return;
    store->SaveBool(SaveKeys::TutorialIsFinished, true);
    store->SaveBool(SaveKeys::StartWaveTutorial, false);
    store->SaveInt(SaveKeys::HouseNumber, 4);
    store->SaveInt(SaveKeys::NumberOfAvailableTiles, 13);
}

// A strong unit in each of the house's six windows.
inline void ManTheHouse() {
    for (int i = 0; i < 6; ++i)
        if (BoardUnit* u = UnitSpawner::Instance->SpawnExistingItem(UnitType::Twelfth, i))
            House::Instance->FindSlotForUnit(u);
}

// Zombies alive now that came with a wave.
inline int WaveZombiesAlive() {
    int n = 0;
    for (const Ref<GameObject>& z : ZombieSpawner::Instance->liveZombies)
        if (const auto* script = z ? z->GetComponent<Zombie>() : nullptr; script && script->thisIsWaveZombie)
            ++n;
    return n;
}

class Fight {
  public:
    explicit Fight(bool busy = true) : busy_(busy) {
        WriteReturningPlayer(dir_.path);
        Options o;
        o.headless = true;
        o.offline = true; // a frame must not wait on the network
        o.saveDir = dir_.path;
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
        ManTheHouse();
        session->RunSeconds(1.5);
        ZombieSpawner::Instance->spawnerIsActive = false; // the street is kept full by hand
        TopUp();
        session->RunSeconds(3.0); // projectiles in the air, zombies walking and dying
    }
    ~Fight() { session.reset(); }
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
    // The wave of the 30th level walks in at the end of the timer's last second, unless one
    // runs already; true when one was sent.
    bool SendWave() {
        WaveManager& waves = *WaveManager::Instance;
        if (waves.WaveIsRunning() || waves.countdownSeconds <= 1) return false;
        waves.currentWaveLevel = 30;
        waves.countdownSeconds = 1;
        return true;
    }
    // Sends a wave and plays on (the street kept full) until some of it walks the street, for
    // at most a minute of game time; false when none came.
    bool BringWave(int walking = 1) {
        SendWave();
        for (int i = 0; i < 6000 && WaveZombiesAlive() < walking; ++i) {
            TopUp();
            session->Frame(0.01);
        }
        return WaveZombiesAlive() >= walking;
    }
    std::unique_ptr<Session> session;

  private:
    BenchSaveFolder dir_;
    bool busy_ = true;
    int next_ = 0;
};

class RealisticGame {
  public:
    static constexpr double HourSeconds = 3600.0;

    explicit RealisticGame(bool fight) {
        WriteReturningPlayer(dir_.path);
        Options o;
        o.headless = true;
        o.offline = true; // a frame must not wait on the network
        o.saveDir = dir_.path;
        o.seed = 24;
        session = std::make_unique<Session>(o, GameSceneBuilder::Make([fight](GameData& d) {
                                                if (fight) return; // every timer as shipped
                                                d.zombies.spawnInterval = Curve({{0, 100000}});
                                                d.waves.timeToNextWave.assign(d.waves.waves.size(), 1000000);
                                            }));
        session->RunSeconds(0.6);
        ManTheHouse();
        if (!fight) ZombieSpawner::Instance->spawnerIsActive = false;
    }
    ~RealisticGame() { session.reset(); }
    // Plays on, a second at a time, closing the ad break's video once its close button shows.
    void Play(double seconds) {
        auto& ads = *static_cast<LocalAds*>(Services::ads);
        for (double played = 0; played < seconds; played += 1.0) {
            session->RunSeconds(std::min(1.0, seconds - played));
            if (ads.Video().showing && ads.Video().canClose) {
                ads.Close();
                ++videosClosed;
            }
            if (GamePause::Instance && GamePause::Instance->pause) secondsPaused += 1.0;
        }
    }
    std::unique_ptr<Session> session;
    int videosClosed = 0;
    double secondsPaused = 0; // seconds that ended with the game held (a video, a panel)

  private:
    BenchSaveFolder dir_;
};
} // namespace mf::bench
