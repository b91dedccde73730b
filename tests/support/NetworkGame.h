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
#include "support/SavedBoard.h"
#include "support/TimeServer.h"

#include <memory>
#include <optional>

namespace mf::test {
// The game's network clock pointed at the test's time server instead of the internet's. With
// `timeoutSeconds` a silent server is given up on that quickly; without, the shipped time-outs stay.
inline GameSceneBuilder::Adjust ClockAtServer(const TimeServer& server,
                                              std::optional<double> timeoutSeconds = {}) {
    const std::string date = server.DateUrl(), probe = server.ProbeUrl();
    return [date, probe, timeoutSeconds](GameData& d) {
        d.economy.network.timeServer = date;
        d.economy.network.probePage = probe;
        d.economy.network.probeMarker = TimeServer::Marker;
        if (timeoutSeconds) {
            d.economy.network.timeoutSeconds = *timeoutSeconds;
            d.economy.network.connectTimeoutSeconds = *timeoutSeconds;
        }
    };
}

// A headless game on the network (not offline, as GameFixture's are) over that save folder, its
// device clock starting at `device`.
inline Options OnlineOptions(const std::string& saveDir, DateTime device) {
    Options o;
    o.headless = true;
    o.saveDir = saveDir;
    o.now = device.ToIso8601();
    return o;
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
        Options o = OnlineOptions(saves.String(), device.value_or(server.Now()));
        o.seed = 7;
        auto adjust = [clock = ClockAtServer(server, 0.5), more](GameData& d) {
            Quiet(d);
            clock(d);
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
    std::string Log() const { return ReadFile(folder / "mergefront.log"); }
    static LocalAds& Ads() { return *static_cast<LocalAds*>(Services::ads); }
    static ManualClock& Device(Session& s) { return static_cast<ManualClock&>(s.scene().clock()); }
};
} // namespace mf::test
