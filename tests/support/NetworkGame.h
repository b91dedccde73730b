#pragma once
// The real game scene, headless, with its network clock pointed at a time server of the test's own
// on 127.0.0.1 and the device clock set by the test: what the offline earnings, the ads and the
// notifications are measured with.
#include "platform/Services.h"
#include "platform/core/Time.h"
#include "platform/services/LocalAds.h"
#include "platform/services/Notifications.h"
#include "state/SaveKeys.h"
#include "support/GameFixture.h"
#include "support/TimeServer.h"

#include <memory>
#include <optional>

namespace mf::test {
// A board earning 100 a second: the base 5, a Fifth (64) and a Fourth (31).
inline void HundredASecondBoard(SaveStore& s) {
    s.SaveInt(SaveKeys::UnitSpawnerUnitsCount, 2);
    const char* types[] = {"Fifth", "Fourth"};
    for (int i = 0; i < 2; ++i) {
        s.SaveString(SaveKeys::IndexedKey(SaveKeys::UnitSpawnerUnitType, i), types[i]);
        s.SaveInt(SaveKeys::IndexedKey(SaveKeys::UnitTileNumber, i), i);
        s.SaveBool(SaveKeys::IndexedKey(SaveKeys::UnitIsInHouse, i), false);
        s.SaveInt(SaveKeys::IndexedKey(SaveKeys::UnitWindowIndex, i), 0);
    }
}

class NetworkGameFixture : public GameFixture {
  protected:
    TimeServer server;

    // Starts the game with the network up; the device clock starts at `device` (the server's
    // clock unless a test winds it) and then moves with the game.
    std::unique_ptr<Session> Play(const GameSceneBuilder::Adjust& more = {},
                                  std::optional<DateTime> device = {}) {
        return PlayIn(folder, more, device);
    }
    std::unique_ptr<Session> PlayIn(const TempFolder& saves, const GameSceneBuilder::Adjust& more = {},
                                    std::optional<DateTime> device = {}) {
        ReturningPlayer(saves);
        Options o;
        o.headless = true;
        o.saveDir = saves.String();
        o.seed = 7;
        o.now = device.value_or(server.Now()).ToIso8601();
        const std::string date = server.DateUrl(), probe = server.ProbeUrl();
        auto adjust = [date, probe, more](GameData& d) {
            Quiet(d);
            d.economy.network.timeServer = date;
            d.economy.network.probePage = probe;
            d.economy.network.probeMarker = TimeServer::Marker;
            // A silent server is given up on quickly.
            d.economy.network.timeoutSeconds = 0.5;
            d.economy.network.connectTimeoutSeconds = 0.5;
            if (more) more(d);
        };
        auto s = std::make_unique<Session>(o, GameSceneBuilder::Make(adjust));
        EXPECT_TRUE(s->ok()) << s->error();
        Run(*s, 0.6); // the device check reveals the scene; the return check has answered
        return s;
    }

    // The world's clock moves with the game: every frame played moves the time server on too.
    void Run(Session& s, double seconds) {
        const double end = s.runSeconds() + seconds - 1e-6;
        while (s.runSeconds() < end && !s.scene().quitRequested()) {
            s.Frame(0.01);
            server.Advance(0.01);
        }
    }

    // Away for `seconds`: the game in the background while the world's clocks move on.
    void Away(Session& s, double seconds) {
        s.SendToBackground();
        server.Advance(seconds);
        s.Frame(seconds);
        s.BringToForeground();
        Run(s, 0.3);
    }

    void Press(Session& s, const char* button, double settle = 0.2) {
        ScriptLine l;
        l.kind = ScriptLine::Kind::Button;
        l.word = button;
        l.at = s.runSeconds() + 0.005;
        s.SetScript({l});
        Run(s, settle);
    }
    // What the game has logged in the save folder so far.
    std::string Log() const { return TempFolder::ReadBytes(folder / "mergefront.log"); }
    static LocalAds& Ads() { return *static_cast<LocalAds*>(Services::ads); }
    static ManualClock& Device(Session& s) { return static_cast<ManualClock&>(s.scene().clock()); }
};
} // namespace mf::test
