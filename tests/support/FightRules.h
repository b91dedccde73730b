#pragma once
// What must hold between any two frames of a fight: board, house and street agree with each
// other, and the waves and the call for help keep their order. A scenario checks it every frame
// of a long seeded run and stops at the first broken rule, named.
#include "board/BoardUnit.h"
#include "board/EarningRate.h"
#include "board/Tile.h"
#include "board/UnitPlaceholder.h"
#include "board/UnitSpawner.h"
#include "defence/HouseWindow.h"
#include "defence/RescueCall.h"
#include "defence/WaveManager.h"
#include "defence/Zombie.h"
#include "defence/ZombieSpawner.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "state/Coins.h"
#include "state/GameKernel.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace mf::test {
// Board, house and street; the first broken rule, or nothing.
inline std::string BrokenFight(Scene& s) {
    int street = 0;
    for (const Ref<GameObject>& z : ZombieSpawner::Instance->liveZombies)
        if (const auto* script = z ? z->GetComponent<Zombie>() : nullptr; script && !script->thisIsWaveZombie)
            ++street;
    // The spawner sends no more than 40; a wave walks in on top of them.
    if (street > 40) return "more than 40 street zombies";
    if (Coins::Instance->coin < 0) return "coins below 0";
    std::map<const Tile*, int> onTile;
    std::map<const GameObject*, int> inWindow;
    uint64_t earning = EarningRate::BaseEarningPerSecond;
    std::set<const BoardUnit*> placeheld;
    for (GameObject* c : s.FindAllWithTag("UnitClone"))
        if (auto* clone = c->GetComponent<UnitPlaceholder>(); clone && clone->parent)
            if (clone->parent->homeTile && c->parent() == clone->parent->homeTile->gameObject())
                placeheld.insert(clone->parent.get());
    for (const auto& ref : UnitSpawner::Instance->unitsExist) {
        const BoardUnit* u = ref.get();
        if (!u || u->gameObject()->IsDestroyed()) continue;
        if (u->EarningCounted()) earning += u->unitStats->earningPerSecond;
        if (u->homeTile && ++onTile[u->homeTile.get()] > 1) return "two units on one tile";
        if (GameObject* w = u->houseWindow.get()) {
            if (++inWindow[w] > 1) return "two units in one window";
            if (w->GetComponent<HouseWindow>()->unit.get() != u->gameObject())
                return "a window does not know its unit";
            if (!placeheld.count(u)) return "a unit in a window has no placeholder on its tile";
        }
    }
    if (earning != GameKernel::Instance->session.earningPerSecond)
        return "the earning is not 5 + the opened units' rates";
    return {};
}

// The waves and the call for help, watched frame by frame: one call and one helicopter at a
// time, one timer at a time and never during a wave, each wave ended exactly once (won or lost),
// and a running wave's board earning nothing but the tick already due when it began.
class WaveRules {
  public:
    std::string Check(Scene& s, double now) {
        const WaveManager& waves = *WaveManager::Instance;
        const RescueCall& sos = *RescueCall::Instance;
        const FightStats& st = ZombieSpawner::Instance->stats;
        int helicopters = 0;
        for (const GameObject* root : s.roots())
            if (root->name == "Helicopter" && !root->IsDestroyed()) ++helicopters;
        if (helicopters > 1) return "two helicopters at once";
        if (st.sosCalls - callsSeen_ > 1) return "two calls for help in one frame";
        if (st.bombings > st.sosCalls + devBombings) return "a bombing no call asked for";
        if (waves.TimersRunning() > 1) return "two wave timers";
        if (waves.TimersRunning() == 1 && waves.WaveIsRunning()) return "a wave timer while a wave runs";
        // Each wave begun ends once: won or lost, never both, never twice.
        const bool running = waves.WaveIsRunning();
        const int64_t ended = st.wavesWon + st.wavesLost;
        if (running && !wasRunning_) {
            if (ended != started_) return "a wave began before the last one ended";
            ++started_;
            waveStart_ = now;
            tickDue_ = true;
            buffer_ = EarningRate::Instance->bufferMoney;
        }
        if (ended > started_) return "a wave ended twice";
        if (!running && ended != started_) return "a wave stopped without being won or lost";
        if (running) {
            const uint64_t buffer = EarningRate::Instance->bufferMoney;
            if (buffer < buffer_) return "the spawner bought a zombie during a wave";
            if (buffer > buffer_) {
                // The tick pays the rate of its moment: the board may have changed later in the frame.
                const uint64_t tick =
                    std::max(lastTick_, GameKernel::Instance->session.earningPerSecond *
                                            uint64_t(GameKernel::Instance->session.boostFactor));
                if (!tickDue_ || now - waveStart_ > 1.0 + 1e-6 || buffer - buffer_ > tick)
                    return "the board earned during a wave";
                tickDue_ = false;
            }
            buffer_ = buffer;
        }
        wasRunning_ = running;
        lastTick_ = GameKernel::Instance->session.earningPerSecond *
                    uint64_t(GameKernel::Instance->session.boostFactor);
        callsSeen_ = st.sosCalls;
        if (!sos.rescuePanelAvailable) ++framesInCall;
        return {};
    }
    int64_t started() const { return started_; }
    int64_t framesInCall = 0;
    int64_t devBombings = 0;

  private:
    bool wasRunning_ = false;
    int64_t started_ = 0;
    int64_t callsSeen_ = 0;
    double waveStart_ = 0;
    bool tickDue_ = false;
    uint64_t buffer_ = 0;
    uint64_t lastTick_ = 0;
};
} // namespace mf::test
