// The game SIGKILLed at random moments around going to the background and coming back, started
// again after a while away, over and over: no absence is ever offered twice. The offers are read
// from the game's log, which says each one only once it has landed in the save.
#include "support/ChildProcess.h"
#include "support/GameFixture.h"
#include "support/TempFolder.h"
#include "support/TimeServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <signal.h>
#include <string>
#include <thread>
#include <vector>

using namespace mf::test;

namespace {
// The offline earnings' cap of the shipped data, in seconds away.
const double Cap = double(mf::test::ShippedData().economy.timeController.maxOfflineEarningPerSecond);

struct Offered {
    int run;
    double amount;
    double rate;
    double coefficient;
};

const std::string RunMark = "=== the test starts run ";

// Every offer in the log, with the run it came in (the test marks where each run begins).
std::vector<Offered> OffersIn(const std::string& log) {
    std::vector<Offered> offers;
    int run = -1;
    const std::string offer = "Offline earnings: + ";
    size_t at = 0;
    while (at < log.size()) {
        const size_t end = std::min(log.find('\n', at), log.size());
        const std::string line = log.substr(at, end - at);
        if (line.rfind(RunMark, 0) == 0) run = std::stoi(line.substr(RunMark.size()));
        // "Offline earnings: + 13100 for this absence at 5/sec x 1, on offer 13100"
        if (const size_t o = line.find(offer); o != std::string::npos) {
            Offered found{run, 0, 0, 0};
            const int read =
                std::sscanf(line.c_str() + o + offer.size(), "%lf for this absence at %lf/sec x %lf",
                            &found.amount, &found.rate, &found.coefficient);
            EXPECT_EQ(read, 3) << line;
            offers.push_back(found);
        }
        at = end + 1;
    }
    return offers;
}
} // namespace

TEST(OfflineCrash, KilledAroundBackgroundAndReturnItNeverOffersAnAbsenceTwice) {
    TempFolder folder;
    TimeServer server;
    // A network this slow spreads the game's returns over as much real time as the kills are.
    server.SetDelay(std::chrono::milliseconds(25));
    const std::string save = (folder / "save").string();
    ReturningPlayerFolder(save);
    const auto script = folder / "away.txt";
    // Away and back a few times in a run, so the kills land around the pauses and the returns.
    WriteFile(script, "at 0.3 background\nat 0.5 foreground\nat 1.0 background\n"
                      "at 1.1 foreground\nat 2.0 background\nat 2.4 foreground\n");
    std::mt19937 rng(20261223);
    constexpr int Kills = 20;
    // gaps[i]: how long the world moved on before run i started.
    std::vector<double> gaps;
    for (int run = 0; run <= Kills; ++run) {
        const double gap = run == 0 ? 0 : std::uniform_real_distribution<double>(30, 5000)(rng);
        server.Advance(gap);
        gaps.push_back(gap);
        // The device clock wound now and then, a day either way: it must not matter.
        const double skew = std::uniform_int_distribution<int>(0, 3)(rng) == 0
                                ? std::uniform_real_distribution<double>(-86400, 86400)(rng)
                                : 0.0;
        std::vector<std::string> argv = {MF_BINARY,        "--scene",
                                         "game",           "--headless",
                                         "--seconds",      "60",
                                         "--save-dir",     save,
                                         "--time-server",  server.DateUrl(),
                                         "--probe-url",    server.ProbeUrl(),
                                         "--probe-marker", TimeServer::Marker,
                                         "--now",          server.Now().AddSeconds(skew).ToIso8601()};
        // Half the runs go away and back; the others play on until killed or quit, so some are
        // killed while playing after a return, with no leaving of theirs written since.
        if (std::uniform_int_distribution<int>(0, 1)(rng) == 0) {
            argv.push_back("--script");
            argv.push_back(script.string());
        }
        {
            std::filesystem::create_directories(save);
            std::ofstream(folder / "save" / "mergefront.log", std::ios::app) << RunMark << run << "\n";
        }
        ChildProcess game(argv, folder / "out.txt", folder / "err.txt");
        ASSERT_TRUE(game.started());
        // The first run plays to its end, so that the game has met the network once and every
        // later return has an absence to measure, however slow the machine makes the starts.
        if (run > 0 && run < Kills) {
            // Somewhere in its start, its return check or its trips to the background.
            const int ms = std::uniform_int_distribution<int>(20, 450)(rng);
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            game.Signal(SIGKILL);
        }
        ASSERT_TRUE(game.Wait().has_value()) << "run " << run << " hung";
    }

    const std::vector<Offered> offers = OffersIn(ReadFile(folder / "save" / "mergefront.log"));
    ASSERT_FALSE(offers.empty()) << "nothing was ever offered: the test proves nothing";
    // Within a run the world's clock stands still, so an offer can only be for the gaps since the
    // run of the offer before it.
    int previousRun = 0;
    for (const Offered& o : offers) {
        double away = 0;
        for (int gap = previousRun + 1; gap <= o.run && gap < int(gaps.size()); ++gap)
            away += std::min(Cap, gaps[size_t(gap)]);
        EXPECT_LE(o.amount, o.coefficient * o.rate * away + 1.0)
            << "run " << o.run << " offered " << o.amount << " at " << o.rate << "/s with " << away
            << " s away since run " << previousRun;
        previousRun = o.run;
    }
}
