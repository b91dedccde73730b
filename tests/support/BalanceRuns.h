#pragma once
// The balance report's bot runs of the shipped game, shared by mergefront_balance (which writes
// them as CSV) and the pacing test (which checks the goals on a shortened run).
//
// The greedy player never leaves the game and spends every video and diamond; the naive one does
// only what the screen points at. The casual player comes back K times a day for ten minutes,
// the game closed in between; the world's clock moves on through a time server of its own on
// 127.0.0.1, so the game measures the time away as it does for a player and offline earnings pay.
#include "app/Session.h"
#include "scene/GameSceneBuilder.h"
#include "support/NaivePlayer.h"
#include "support/NetworkGame.h"
#include "support/ScriptedPlayer.h"
#include "support/TempFolder.h"
#include "support/TimeServer.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

namespace mf::test {
inline const Vec2 BalanceHousePoint{210, 640};
// Where the casual player's first day begins: a morning, as a player starts one.
inline const DateTime FirstMorning = DateTime::FromCivil(2026, 12, 23, 8, 0, 0);
inline constexpr double CasualSessionSeconds = 600;
inline constexpr double BalanceFrameSeconds = 0.01;

// What the bots have done so far: gestures made (a box tapped, a pair dragged together, a unit
// bought, a time warp taken), counted over the whole run.
struct BotCounts {
    int boxes = 0, buys = 0, merges = 0, warps = 0;
    void Add(const ScriptedPlayer& p) {
        boxes += p.boxes();
        buys += p.buys();
        merges += p.merges();
        warps += p.warps();
    }
    // The naive player counts its buys (the shop's among them) and merges; it takes no time warp,
    // and its box taps are part of its merges' moves, not counted apart.
    void Add(const NaivePlayer& p) {
        buys += p.buys();
        merges += p.merges();
    }
};

// One row of a run: where it stands (day and session 0 for an hour of the greedy or naive
// player), the game's snapshot with its fight stats summed over the whole run, the hours played,
// the bots' counts and the offline earnings collected so far.
// The json member's move checks its invariant, which clang-tidy reads as a possible throw.
struct BalanceRow { // NOLINT(bugprone-exception-escape)
    int day = 0, session = 0;
    nlohmann::json snapshot;
    double hours = 0;
    BotCounts counts;
    double offline = 0;
};
using RowSink = std::function<void(const BalanceRow&)>;

// One game that never leaves, played for `hours` game hours by the greedy player or, when
// naive, the naive one; a row after every game hour (and at the end). "" or what went wrong.
inline std::string PlayHours(bool naive, uint64_t seed, double hours, const RowSink& row) {
    TempFolder saves;
    ReturningPlayerIn(saves.String());
    Options o;
    o.headless = true;
    o.offline = true; // never leaves the game: no clock but its own
    o.scene = "game";
    o.saveDir = saves.String();
    o.seed = seed;
    auto s = std::make_unique<Session>(o, GameSceneBuilder::Make([](GameData&) {}));
    if (!s->ok()) return "the game did not start: " + s->error();
    s->RunSeconds(0.6); // the device check reveals the scene
    ScriptedPlayer greedy(BalanceHousePoint);
    greedy.Spender();
    NaivePlayer careless(BalanceHousePoint);
    const double end = hours * 3600.0;
    double nextRow = std::min(3600.0, end);
    while (true) {
        if (naive)
            careless.Act(*s);
        else
            greedy.Act(*s);
        s->Frame(BalanceFrameSeconds);
        if (s->runSeconds() >= nextRow - 1e-6) {
            BalanceRow r;
            if (naive)
                r.counts.Add(careless);
            else
                r.counts.Add(greedy);
            r.snapshot = s->Snapshot();
            r.hours = s->runSeconds() / 3600.0;
            row(r);
            if (nextRow >= end) break;
            nextRow = std::min(nextRow + 3600.0, end);
        }
    }
    s->Quit();
    return {};
}

// The casual player over `days` days of `perDay` sessions; a row after every session.
inline std::string PlayCasual(uint64_t seed, int days, int perDay, const RowSink& row) {
    TempFolder saves;
    ReturningPlayerIn(saves.String());
    TimeServer server;
    server.SetNow(FirstMorning);
    // Sessions spread evenly over the day: the rest of each slot the game is closed.
    const double away = 86400.0 / perDay - CasualSessionSeconds;
    // Every column runs over the whole report; the game's stats count since its run began, so the
    // runs' stats are added up here.
    BalanceRow r;
    int64_t won = 0, lost = 0, kills = 0, diamondsEarned = 0, longestStreak = 0;
    double fromKills = 0;
    for (int day = 1; day <= days; ++day)
        for (int session = 1; session <= perDay; ++session) {
            Options o = OnlineOptions(saves.String(), server.Now());
            o.seed = seed + uint64_t(day * 1000 + session);
            auto s = std::make_unique<Session>(o, GameSceneBuilder::Make(ClockAtServer(server, 0.5)));
            if (!s->ok()) return "the game did not start: " + s->error();
            // A fresh bot's clock starts with the run: the bot's waits are in run seconds.
            ScriptedPlayer fresh(BalanceHousePoint);
            fresh.Spender();
            double played = 0;
            double offline = 0;
            while (played < CasualSessionSeconds - 1e-6) {
                // The offline earnings the game offers on return are taken as coins.
                if (offline == 0 && s->scene().Find("OfflineCollectButton")) {
                    offline = s->Snapshot()["offline"]["amount"].get<double>();
                    ScriptLine l;
                    l.kind = ScriptLine::Kind::Button;
                    l.word = "OfflineCollectButton";
                    l.at = s->runSeconds() + 0.005;
                    s->SetScript({l});
                } else if (played >= 1.0) {
                    fresh.Act(*s);
                }
                s->Frame(BalanceFrameSeconds);
                server.Advance(BalanceFrameSeconds);
                played += BalanceFrameSeconds;
            }
            r.offline += offline;
            nlohmann::json j = s->Snapshot();
            nlohmann::json& stats = j["stats"];
            r.hours += played / 3600.0;
            won += stats["waves_won"].get<int64_t>();
            lost += stats["waves_lost"].get<int64_t>();
            kills += stats["kills"].get<int64_t>();
            fromKills += stats["coins_from_kills"].get<double>();
            diamondsEarned += j["diamonds_earned"].get<int64_t>();
            longestStreak = std::max(longestStreak, stats["longest_loss_streak"].get<int64_t>());
            stats["waves_won"] = won;
            stats["waves_lost"] = lost;
            stats["kills"] = kills;
            stats["coins_from_kills"] = fromKills;
            stats["longest_loss_streak"] = longestStreak;
            j["diamonds_earned"] = diamondsEarned;
            r.day = day;
            r.session = session;
            r.snapshot = std::move(j);
            r.counts.Add(fresh);
            row(r);
            s->Quit();
            s.reset();
            server.Advance(away);
        }
    return {};
}
} // namespace mf::test
