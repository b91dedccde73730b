// Paid once, never twice: across seeded runs of playing, going to the background and back,
// quitting, being killed and starting again - with the world's clock, the time server and the
// device clock under the test's control - no offer is ever more than the time away since the one
// before it, capped per absence, times the rate and the membership at the moment it is made.
//
// A kill is the save folder as it stands between two frames (every save outside a save moment is
// its own transaction, so that is what a SIGKILL leaves), copied to a fresh folder the next start
// plays from; the killed game's own quit goes to the folder left behind.
#include "board/EarningRate.h"
#include "economy/TimeController.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Widgets.h"
#include "state/GameKernel.h"
#include "support/GameFixture.h"
#include "support/NetworkGame.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <random>
#include <vector>

using namespace mf;

namespace {
constexpr int SequencesPerShard = 25;
constexpr int Shards = 12;
// The offline earnings' cap of the shipped data, in seconds away.
const double Cap = double(test::ShippedData().economy.timeController.maxOfflineEarningPerSecond);

struct Absence {
    DateTime from, to;
};

struct Offer {
    DateTime at;
    float amount;
    uint64_t rate;
    float coefficient;
};

class OfflineProperty : public test::NetworkGameFixture, public ::testing::WithParamInterface<int> {
  protected:
    std::vector<std::unique_ptr<test::TempFolder>> folders;
    std::vector<Absence> absences;
    std::vector<Offer> offers;
    float onOffer = 0; // the uncollected offer the running game holds
    DateTime awaySince;
    std::string trace; // what the sequence did, for the message of a failure

    test::TempFolder& NewFolder() {
        folders.push_back(std::make_unique<test::TempFolder>());
        return *folders.back();
    }

    // Starts a game on the folder, the device clock `skew` seconds off the world's.
    std::unique_ptr<Session> Start(test::TempFolder& saves, double skew) {
        ReturningPlayer(saves);
        Options o = test::OnlineOptions(saves.String(), server.Now().AddSeconds(skew));
        o.seed = 7;
        auto s = std::make_unique<Session>(
            o, GameSceneBuilder::Make([clock = test::ClockAtServer(server, 0.5)](GameData& d) {
                Quiet(d);
                clock(d);
            }));
        EXPECT_TRUE(s->ok()) << s->error();
        // What the last game left on offer is not a new offer.
        onOffer = TimeController::Instance->Offer();
        return s;
    }

    void Watch() {
        const float now = TimeController::Instance->Offer();
        if (now > onOffer)
            offers.push_back({server.Now(), now - onOffer, GameKernel::Instance->session.earningPerSecond,
                              GameKernel::Instance->session.membershipEarningFactor});
        onOffer = now;
    }

    void Play(Session& s, double seconds) {
        const double end = s.runSeconds() + seconds - 1e-6;
        while (s.runSeconds() < end) {
            s.Frame(0.01);
            server.Advance(0.01);
            Watch();
        }
    }

    void Collect(Session& s) {
        if (GameObject* b = s.scene().Find("OfflineCollectButton")) b->GetComponent<Button>()->Press();
        Play(s, 0.05);
    }

    void Leave() { awaySince = server.Now(); }
    void Back() { absences.push_back({awaySince, server.Now()}); }

    // The time away inside (from, to], each absence capped on its own.
    double AwayBetween(DateTime from, DateTime to) const {
        double total = 0;
        for (const Absence& a : absences) {
            const DateTime lo = std::max(a.from, from), hi = std::min(a.to, to);
            if (hi > lo) total += std::min(Cap, hi.SecondsSince(lo));
        }
        return total;
    }

    double AwaySeconds(std::mt19937& rng) {
        switch (std::uniform_int_distribution<int>(0, 3)(rng)) {
        case 0:
            return std::uniform_real_distribution<double>(0.5, 30)(rng);
        case 1:
            return std::uniform_real_distribution<double>(30, 1800)(rng);
        case 2:
            return std::uniform_real_distribution<double>(1800, 7000)(rng);
        default:
            return std::uniform_real_distribution<double>(7000, 30000)(rng);
        }
    }

    void RunSequence(uint32_t seed) {
        std::mt19937 rng(seed);
        auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };
        server.ProbeUp();
        server.SetDate(test::TimeServer::Date::Now);
        const DateTime begin = server.Now();
        test::TempFolder* saves = &NewFolder();
        StoreIn(*saves, test::HundredASecondBoard);
        auto s = Start(*saves, 0);
        Play(*s, 0.6);
        const int steps = std::uniform_int_distribution<int>(5, 10)(rng);
        for (int step = 0; step < steps; ++step) {
            const int action = std::uniform_int_distribution<int>(0, 9)(rng);
            if (action <= 2) {
                const double t = std::uniform_real_distribution<double>(0.05, 25)(rng);
                trace += fmt::format(" play {:.2f}", t);
                if (chance(0.2)) {
                    for (int tile = 0; tile < 5; ++tile)
                        if (TileNo(tile)->unitType == UnitType::None) {
                            Put("First", tile);
                            break;
                        }
                }
                Play(*s, t);
            } else if (action <= 4) {
                const double d = AwaySeconds(rng);
                trace += fmt::format(" away {:.0f}", d);
                s->SendToBackground();
                Leave();
                if (chance(0.2))
                    Device(*s).Advance(std::uniform_real_distribution<double>(-86400, 86400)(rng));
                server.Advance(d);
                s->Frame(d);
                Back();
                s->BringToForeground();
                Play(*s, std::uniform_real_distribution<double>(0.01, 1)(rng));
            } else if (action == 5) {
                trace += " collect";
                Collect(*s);
            } else if (action == 6) {
                const bool down = chance(0.5);
                trace += down ? " net-down" : " net-up";
                if (down) {
                    if (chance(0.5))
                        server.ProbeDown();
                    else
                        server.SetDate(test::TimeServer::Date::Missing);
                } else {
                    server.ProbeUp();
                    server.SetDate(test::TimeServer::Date::Now);
                }
            } else {
                const bool kill = action >= 8;
                const double gap = AwaySeconds(rng);
                const double skew =
                    chance(0.3) ? std::uniform_real_distribution<double>(-172800, 172800)(rng) : 0;
                trace += fmt::format(" {} gap {:.0f} skew {:.0f}", kill ? "kill" : "quit", gap, skew);
                if (kill) {
                    test::TempFolder& image = NewFolder();
                    for (const char* file : {"save.db", "save.db-wal"}) {
                        std::error_code ec;
                        std::filesystem::copy_file(saves->Path() / file, image.Path() / file, ec);
                    }
                    Leave();
                    s.reset(); // its own quit lands in the folder left behind
                    saves = &image;
                } else {
                    s->Quit();
                    Leave();
                    s.reset();
                }
                server.Advance(gap);
                Back();
                s = Start(*saves, skew);
                Play(*s, std::uniform_real_distribution<double>(0.05, 2)(rng));
            }
        }
        s.reset();

        DateTime previous = begin;
        for (const Offer& o : offers) {
            const double bound = double(o.coefficient) * double(o.rate) * AwayBetween(previous, o.at);
            EXPECT_LE(double(o.amount), bound * (1 + 1e-5) + 1.0)
                << "seed " << seed << ": offered " << o.amount << " at " << o.at.ToIso8601() << " with "
                << AwayBetween(previous, o.at) << " s away since " << previous.ToIso8601() << " at " << o.rate
                << "/s;" << trace;
            previous = o.at;
        }
    }
};
} // namespace

TEST_P(OfflineProperty, NoOfferIsMoreThanTheTimeAwaySinceTheOneBefore) {
    int sequencesWithOffers = 0;
    for (int i = 0; i < SequencesPerShard; ++i) {
        absences.clear();
        offers.clear();
        trace.clear();
        folders.clear();
        RunSequence(uint32_t(GetParam() * SequencesPerShard + i + 1));
        if (!offers.empty()) ++sequencesWithOffers;
        if (HasFailure()) return;
    }
    // Not a test that passes by offering nothing.
    EXPECT_GT(sequencesWithOffers, SequencesPerShard / 3);
}

INSTANTIATE_TEST_SUITE_P(Seeds, OfflineProperty, ::testing::Range(0, Shards));
