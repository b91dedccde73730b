#pragma once
// The real game scene, headless, with a fresh save folder: started, revealed, and played
// through gestures as a player would, with the board's tiles and units at hand.
#include "app/Script.h"
#include "app/Session.h"
#include "board/BoardUnit.h"
#include "board/Tile.h"
#include "board/TileUnlocker.h"
#include "board/UnitSpawner.h"
#include "platform/storage/SaveStore.h"
#include "scene/GameData.h"
#include "scene/GameSceneBuilder.h"
#include "state/SaveKeys.h"
#include "support/TempFolder.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace mf::test {
inline const GameData& ShippedData() {
    static const GameData Data = [] {
        GameDataResult r = LoadGameData(MF_DATA_DIR);
        EXPECT_TRUE(r) << r.error;
        return *r.data;
    }();
    return Data;
}

// A save folder of a player who finished the opening tutorial and has had the wave lesson; a
// flag already there is kept.
inline void ReturningPlayerIn(const std::string& saveDir) {
    auto store = SaveStore::Open(saveDir);
    ASSERT_TRUE(store);
    if (!store->KeyExists(SaveKeys::TutorialIsFinished)) store->SaveBool(SaveKeys::TutorialIsFinished, true);
    if (!store->KeyExists(SaveKeys::StartWaveTutorial)) store->SaveBool(SaveKeys::StartWaveTutorial, false);
}

inline Vec2 TileCentre(int i) {
    const ScreenPoint p = ShippedData().board.tiles[size_t(i)];
    return {p.x, p.y};
}

class GameFixture : public ::testing::Test {
  protected:
    TempFolder folder;

    // No free boxes unless a test wants them: they drop on random tiles. No zombies from the
    // spawner either: they would walk into the street a test sets up and buy themselves out of
    // the buffer. Nor a wave: the first timer runs a day.
    static void Quiet(GameData& d) {
        d.unitSpawner.minimumInterval = 10000;
        d.unitSpawner.maximumInterval = 10001;
        d.zombies.spawnInterval = Curve({{0, 10000}});
        NoWaves(d);
    }
    static void NoWaves(GameData& d) { d.waves.timeToNextWave.assign(d.waves.waves.size(), 86400); }

    // A returning player, who finished the opening tutorial, unless the test says otherwise: the
    // save folder holds the finished flag (a test that wrote the flag itself keeps its value).
    enum class Player { Returning, New };
    std::unique_ptr<Session> Start(const GameSceneBuilder::Adjust& adjust = Quiet, uint64_t seed = 7,
                                   Player player = Player::Returning) {
        return StartIn(folder, adjust, seed, player);
    }
    // In a save folder of its own, for a table of cases that each need a fresh game.
    static std::unique_ptr<Session> StartIn(const TempFolder& saves,
                                            const GameSceneBuilder::Adjust& adjust = Quiet, uint64_t seed = 7,
                                            Player player = Player::Returning) {
        if (player == Player::Returning) ReturningPlayer(saves);
        auto s = std::make_unique<Session>(GameOptions(saves, seed), GameSceneBuilder::Make(adjust));
        EXPECT_TRUE(s->ok()) << s->error();
        s->RunSeconds(0.6); // the device check reveals the scene
        return s;
    }
    // A headless game straight into the game scene over that save folder, as the fixtures start one.
    static Options GameOptions(const TempFolder& saves, uint64_t seed = 7) {
        Options o;
        o.headless = true;
        // No test reaches out to the internet; the network clock's tests bring their own server.
        o.offline = true;
        o.scene = "game";
        o.saveDir = saves.String();
        o.seed = seed;
        return o;
    }
    static void ReturningPlayer(const TempFolder& saves) { ReturningPlayerIn(saves.String()); }
    void StoreBefore(const std::function<void(SaveStore&)>& write) const { StoreIn(folder, write); }
    static void StoreIn(const TempFolder& saves, const std::function<void(SaveStore&)>& write) {
        auto store = SaveStore::Open(saves.String());
        ASSERT_TRUE(store);
        write(*store);
    }

    // One gesture now, then the game runs on for `settle` seconds.
    static void Gesture(Session& s, ScriptLine line, double settle) {
        line.at = s.runSeconds() + 0.005;
        s.SetScript({line});
        s.RunSeconds(settle);
    }
    static void Drag(Session& s, Vec2 from, Vec2 to, double settle = 0.8) {
        ScriptLine l;
        l.kind = ScriptLine::Kind::Drag;
        l.from = from;
        l.to = to;
        l.seconds = 0.3;
        Gesture(s, l, settle);
    }
    static void Tap(Session& s, Vec2 at, double settle = 0.1) {
        ScriptLine l;
        l.kind = ScriptLine::Kind::Tap;
        l.from = l.to = at;
        Gesture(s, l, settle);
    }
    // A press of the button of that name, as a script's `button NAME` line makes it.
    static void Press(Session& s, const std::string& button, double settle = 0.1) {
        ScriptLine l;
        l.kind = ScriptLine::Kind::Button;
        l.word = button;
        Gesture(s, l, settle);
    }
    // The snapshot's `panels` names it.
    static bool PanelOpen(const Session& s, const std::string& name) {
        const nlohmann::json j = s.Snapshot();
        for (const nlohmann::json& p : j["panels"])
            if (p == name) return true;
        return false;
    }
    static BoardUnit* Put(const char* type, int tile) {
        return UnitSpawner::Instance->SpawnExistingItem(*ParseUnitType(type), tile);
    }
    static Tile* TileNo(int i) { return TileUnlocker::Instance->GetTileWithIndex(i); }
};
} // namespace mf::test
