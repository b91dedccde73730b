// A monkey plays the shipped game for hours, seeded: every frame keeps the rules of the fight and
// the waves, wallets that are numbers and never below zero, one unit per tile and per window, and
// a snapshot that always writes; every quit and start again comes back from the save whole, with
// nothing in the log about damaged entries. A few game minutes in the suite; `make soak` asks for
// ten hours under the sanitizers through MF_SOAK_HOURS and MF_SOAK_SEED.
#include "defence/House.h"
#include "defence/HouseWindow.h"
#include "defence/Zombie.h"
#include "defence/ZombieSpawner.h"
#include "state/Coins.h"
#include "state/Diamonds.h"
#include "state/SaveKeys.h"
#include "support/FightRules.h"
#include "support/MonkeyPlayer.h"
#include "support/NetworkGame.h"
#include "support/Soak.h"
#include "support/TimeServer.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>

using namespace mf;
using nlohmann::json;

namespace {
const Vec2 HousePoint{210, 640};
// Six game minutes: a few seconds of the suite, under the sanitizers too.
constexpr double SuiteHours = 6.0 / 60;

// The rules beyond the fight's: wallets, windows from their side, the street's size.
std::string BrokenPlay(Scene& s) {
    const double coins = Coins::Instance->coin;
    if (!std::isfinite(coins)) return "coins that are not a number";
    if (coins < 0) return "coins below 0";
    if (Diamonds::Instance->diamond < 0) return "diamonds below 0";
    for (const auto& w : House::Instance->fieldsForUnits) {
        const auto* window = w ? w->GetComponent<HouseWindow>() : nullptr;
        if (!window || !window->unit) continue;
        const auto* unit = window->unit->GetComponent<BoardUnit>();
        // A window is taken as a unit sets off for it; the unit is in it once its flight is over.
        if (unit && !unit->houseWindow && s.tweens.IsTweening(unit->gameObject())) continue;
        if (!unit || unit->houseWindow.get() != w.get())
            return fmt::format("window {} holds a unit that is not in it ({}, {}, {})", w->SiblingIndex(),
                               unit ? std::string(UnitTypeName(unit->unitType))
                                    : std::string("no unit script"),
                               !unit               ? "-"
                               : unit->houseWindow ? "in another window"
                                                   : "in no window",
                               window->unit->IsDestroyed() ? "destroyed" : window->unit->tag);
    }
    // The spawner's forty street zombies and a wave's on top of them.
    if (ZombieSpawner::Instance->CountLiveZombies() > 40 + WaveManager::Instance->zombieCount)
        return "more zombies than the street and the wave bring";
    return {};
}

// The snapshot writes and reads back, its wallets numbers.
std::string BrokenSnapshot(const Session& s) {
    try {
        const json j = json::parse(s.Snapshot().dump());
        if (!j["coins"].is_number() || !j["diamonds"].is_number()) return "a snapshot without its wallets";
    } catch (const std::exception& e) {
        return std::string("the snapshot does not write: ") + e.what();
    }
    return {};
}

class MonkeyTest : public test::GameFixture {
  protected:
    // The world's clock: the network clock's time server, moved on with every frame and every
    // absence, so that a return after a long time away is paid for it.
    test::TimeServer server;

    // The shipped game (free boxes, the spawner, the waves) from the save folder, its device clock
    // at the world's time and moving with the game.
    std::unique_ptr<Session> StartNow(uint64_t seed) {
        Options o = test::OnlineOptions(folder.String(), server.Now());
        o.seed = seed;
        auto s = std::make_unique<Session>(o, GameSceneBuilder::Make(test::ClockAtServer(server)));
        EXPECT_TRUE(s->ok()) << s->error();
        Run(*s, 0.6); // the device check reveals the scene; the return check has answered
        return s;
    }
    // One frame; away, the frames are longer: nothing runs but the clocks.
    void Run(Session& s, double seconds) {
        const double end = s.runSeconds() + seconds - 1e-6;
        while (s.runSeconds() < end)
            Frame(s);
    }
    double Frame(Session& s) {
        const double frame = s.paused() ? 0.5 : 0.01;
        s.Frame(frame);
        server.Advance(frame);
        return frame;
    }
};
} // namespace

TEST_F(MonkeyTest, AMonkeyPlaysForHoursQuittingAndComingBackAndEveryFrameKeepsTheRules) {
    const double hours = test::SoakHours(SuiteHours);
    StoreBefore([](SaveStore& s) { s.SaveBool(SaveKeys::TutorialIsFinished, true); });
    // MF_SOAK_SEED picks another monkey: `make soak` runs a few side by side.
    uint64_t seed = uint64_t(test::SoakNumber("MF_SOAK_SEED", 20261225));
    auto s = StartNow(seed);
    test::MonkeyPlayer monkey(seed, test::ShippedData(), HousePoint);
    auto waves = std::make_unique<test::WaveRules>();
    const std::filesystem::path log = folder / "mergefront.log";
    const auto began = std::chrono::steady_clock::now();

    // Game seconds of play: the scene running, the background left out.
    double played = 0;
    int64_t frames = 0;
    int nextHour = 1;
    while (played < hours * 3600) {
        const int movesBefore = monkey.moves();
        const bool quits = monkey.Act(*s) == test::MonkeyPlayer::Next::Restart;
        if (quits || s->scene().quitRequested()) {
            // Quit the normal way (the back key may have asked already), then start from the save.
            const double coins = Coins::Instance->coin;
            const int32_t diamonds = Diamonds::Instance->diamond;
            const int reach = s->Snapshot()["reach_level"].get<int>();
            s->Quit();
            s.reset();
            const size_t logSize = std::filesystem::exists(log) ? std::filesystem::file_size(log) : 0;
            server.Advance(monkey.AwayBetweenRuns());
            s = StartNow(++seed);
            monkey.Restarted();
            waves = std::make_unique<test::WaveRules>();
            const std::string text = test::ReadFile(log);
            const std::vector<std::string> damaged =
                test::DamageLines(text.substr(std::min(logSize, text.size())));
            ASSERT_TRUE(damaged.empty()) << "start " << monkey.restarts() << ": " << damaged.front();
            // The save keeps the wallets as floats; nothing is lost on the way, unless a zombie
            // brought back near the house has reached it already.
            if (s->Snapshot()["stats"]["passes"].get<int64_t>() == 0) {
                EXPECT_GE(Coins::Instance->coin, double(float(coins))) << "at " << played << " s";
            }
            EXPECT_GE(Diamonds::Instance->diamond, diamonds) << "at " << played << " s";
            EXPECT_EQ(s->Snapshot()["reach_level"].get<int>(), reach) << "at " << played << " s";
            continue;
        }
        if (!s->paused()) played += 0.01;
        Frame(*s);
        ++frames;
        std::string broken = test::BrokenFight(s->scene());
        if (broken.empty()) broken = waves->Check(s->scene(), s->scene().time.time);
        if (broken.empty()) broken = BrokenPlay(s->scene());
        if (broken.empty() && s->scriptFailed())
            broken = "the monkey pressed a button the game does not have";
        // The snapshot after each move and every twentieth frame besides: it costs more than all the rest.
        if (broken.empty() && (monkey.moves() != movesBefore || frames % 20 == 0))
            broken = BrokenSnapshot(*s);
        ASSERT_EQ(broken, "") << "at " << played << " s of play, seed " << seed << "; the last moves:\n"
                              << monkey.Recent();
        if (played >= nextHour * 3600.0) {
            const json j = s->Snapshot();
            std::printf(
                "monkey hour %d: %.0f s real, %d moves, %d restarts, coins %.4g, diamonds %d, reach %d\n",
                nextHour, std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count(),
                monkey.moves(), monkey.restarts(), j["coins"].get<double>(), j["diamonds"].get<int>(),
                j["reach_level"].get<int>());
            std::fflush(stdout);
            ++nextHour;
        }
    }
    std::printf("monkey: %.2f game hours in %.0f s real: %lld frames, %d moves (%d presses, %d drags), "
                "%d absences, %d restarts\n",
                hours, std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count(),
                static_cast<long long>(frames), monkey.moves(), monkey.presses(), monkey.drags(),
                monkey.absences(), monkey.restarts());
    // The monkey really played: it pressed, dragged, went away and came back.
    EXPECT_GT(monkey.presses(), 20);
    EXPECT_GT(monkey.drags(), 20);
    EXPECT_GT(monkey.absences(), 0);
}
