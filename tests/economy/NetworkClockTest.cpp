// The connectivity check and the network time fetch against a web server of the test's own on
// 127.0.0.1, answering as the internet does, or not.
#include "economy/ConnectivityCheck.h"
#include "economy/NetworkTime.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/Services.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/net/HttpClient.h"
#include "state/GameKernel.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"
#include "support/TimeServer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace mf;
using test::TimeServer;

namespace {
// Real seconds; they bound how long the cases with a silent server take.
constexpr double Timeout = 1.0;
constexpr double ConnectTimeout = 0.5;
// A whole second, so it survives the trip through time text unchanged and can be compared exactly.
const DateTime DeviceNow = DateTime::FromCivil(2030, 1, 2, 3, 4, 5);

// Joins a local server, a real HTTP client and a scene with a manual clock. The routines under
// test find the client through Services::http and the addresses through the session, so a test
// redirects them by changing Network() before it asks.
class NetworkClock : public ::testing::Test {
  protected:
    TimeServer server;
    HttpClient http;
    Scene scene;
    Component* owner = nullptr;
    test::TempFolder folder;

    // Whatever client was installed before the test. It is put back in TearDown, since
    // Services::http would otherwise point into a destroyed fixture.
    HttpClient* before = nullptr;

    void SetUp() override {
        before = Services::http;
        Services::http = &http;
        scene.SetClock(std::make_shared<ManualClock>(DeviceNow));
        // Filled by position: date address, probe address, marker, then the two time-outs.
        // Swapping the last two would still compile.
        scene.CreateObject("GameKernel")->AddComponent<GameKernel>()->session.network = {
            server.DateUrl(), server.ProbeUrl(), TimeServer::Marker, Timeout, ConnectTimeout};
        owner = scene.CreateObject("Asker")->AddComponent<Component>();
        scene.Begin();
        SetLogFile((folder / "log.txt").string());
    }
    void TearDown() override {
        // Closed while the folder still exists; the folder member goes only when the fixture is
        // destroyed, after TearDown.
        CloseLogFile();
        Services::http = before;
    }

    static NetworkClockSettings& Network() { return GameKernel::Instance->session.network; }

    // Runs the routine to its end in 0.01 s frames; the real seconds it took.
    double Run(Routine routine) {
        const double start = platform::NowSeconds();
        owner->StartRoutine(std::move(routine));
        // Counts the routines of the whole scene, so a second routine left running would keep Run
        // waiting too.
        auto done = [this] { return scene.RoutineCount() == 0; };
        // The limit is in real seconds, so a routine that never finishes fails the test instead of
        // blocking the run.
        while (!done() && platform::NowSeconds() - start < test::HangLimitSeconds) {
            scene.Frame(0.01);
            // The answer arrives over a real socket, so real time has to pass between frames; the
            // 0.01 s given to the scene is not tied to it.
            platform::SleepSeconds(0.001);
        }
        EXPECT_TRUE(done()) << "the routine never ended";
        return platform::NowSeconds() - start;
    }
    bool Connected() {
        // Starts as true, so a false can only have been written by the check.
        bool up = true;
        Run(ConnectivityCheck::CheckConnection(up));
        return up;
    }
    // The device's moment handed in as the fallback, to the whole second as time text keeps it.
    DateTime asked;
    NetworkTimeResult Fetch() {
        NetworkTimeResult r;
        // Read before Run, because the same moment must serve as both the fallback and the
        // expected value.
        const DateTime now = scene.clock().UtcNow();
        // Taking off the remainder of a second turns 03:04:05.37 into 03:04:05.
        asked = DateTime{now.ticks - now.ticks % DateTime::TicksPerSecond};
        Run(NetworkTime::Fetch(r, now));
        return r;
    }
    std::string Log() const { return test::ReadFile(folder / "log.txt"); }
};

const std::string Page = std::string("<html><head><title>") + TimeServer::Marker + "</title></head>";
} // namespace

TEST_F(NetworkClock, TheProbeCountsOnlyWithAStatusFrom200To298AndTheMarkerInItsFirst80Characters) {
    std::string accented;
    for (int i = 0; i < 40; ++i)
        accented += "\xC3\xA9"; // 40 characters, 80 bytes
    struct Case {
        const char* name;
        int status;
        std::string body;
        bool connected;
    };
    // The 64-space case puts the marker's end at character 80, which makes the marker 16 long;
    // after 70 spaces it would end at 86 and is cut. The accented case tells characters from
    // bytes: the marker starts at byte 80 but ends at character 56.
    const Case cases[] = {
        {"a page with the marker", 200, Page, true},
        {"298 with the marker", 298, Page, true},
        {"299 with the marker", 299, Page, false},
        {"199 with the marker", 199, Page, false},
        {"a server error", 500, Page, false},
        {"a page without the marker", 200, "<html><head><title>Sign in to the hotel wifi</title></head>",
         false},
        {"the marker past character 80", 200, std::string(70, ' ') + TimeServer::Marker, false},
        {"the marker ending at character 80", 200, std::string(64, ' ') + TimeServer::Marker, true},
        {"80 bytes but 40 characters before it", 200, accented + TimeServer::Marker, true},
        {"an empty page", 200, "", false},
    };
    for (const Case& c : cases) {
        server.SetProbe(c.status, c.body);
        EXPECT_EQ(Connected(), c.connected) << c.name;
    }
    // The failed probes above must also have left their reason in the log.
    EXPECT_NE(Log().find("No internet connection: the probe page "), std::string::npos);
}

TEST_F(NetworkClock, NoServerOrASilentOneIsNoConnectionWithinTheTimeOuts) {
    // A refused connection fails by itself, while the silent server below is ended only by the
    // time-out.
    Network().probePage = test::RefusedUrl();
    EXPECT_FALSE(Connected()) << "refused";
    Network().probePage = server.ProbeUrl();
    server.SetProbe(0, Page); // answers only after the client has given up
    bool up = true;
    const double took = Run(ConnectivityCheck::CheckConnection(up));
    EXPECT_FALSE(up) << "hanging";
    // A bound against waiting forever, not a measure of speed.
    EXPECT_LT(took, Timeout + 10.0);
}

TEST_F(NetworkClock, TheTimeIsTheDateHeaderAsReceived) {
    server.SetNow(DateTime::FromCivil(2026, 12, 23, 8, 30, 0));
    const NetworkTimeResult r = Fetch();
    EXPECT_TRUE(r.fromNetwork);
    EXPECT_EQ(r.text, "Wed, 23 Dec 2026 08:30:00 GMT");
    EXPECT_EQ(r.time, DateTime::FromCivil(2026, 12, 23, 8, 30, 0));
    // Equality is allowed, as both moments may fall on the same clock reading.
    EXPECT_LE(r.askedAt, r.answeredAt);
    // A readable date at the first try must not cause a second request.
    EXPECT_EQ(server.dateRequests(), 1);
}

TEST_F(NetworkClock, AMissingOrUnreadableDateIsAskedForTwiceASilentServerOnceThenTheDeviceStandsIn) {
    struct Case {
        const char* name;
        TimeServer::Date first, second;
        std::string text;
        bool fromNetwork;
        int requests;
    };
    // The first answer and the one after it are set apart, so a retry can be seen to succeed. Text
    // that looks like a date but ends in CET counts as unreadable, just like the garbled one.
    const Case cases[] = {
        {"no header, then one", TimeServer::Date::Missing, TimeServer::Date::Now, "", true, 2},
        {"no header twice", TimeServer::Date::Missing, TimeServer::Date::Missing, "", false, 2},
        {"an empty header twice", TimeServer::Date::Empty, TimeServer::Date::Empty, "", false, 2},
        {"a garbled date twice", TimeServer::Date::Text, TimeServer::Date::Text, "yesterday, about noon",
         false, 2},
        {"a date in another zone", TimeServer::Date::Text, TimeServer::Date::Text,
         "Wed, 23 Dec 2026 08:30:00 CET", false, 2},
        // A silent server is not asked again: a second time-out would only hold the start longer.
        {"no answer within the time-out", TimeServer::Date::Hang, TimeServer::Date::Hang, "", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new server for each case starts the request count from zero and carries over no
        // answers.
        TimeServer fresh;
        Network().timeServer = fresh.DateUrl();
        fresh.QueueDate(c.first, c.text);
        fresh.SetDate(c.second, c.text);
        fresh.QueueDate(c.first, c.text);
        const NetworkTimeResult r = Fetch();
        EXPECT_EQ(r.fromNetwork, c.fromNetwork);
        EXPECT_EQ(fresh.dateRequests(), c.requests);
        // When the network answered, the date is the server's own current one, so only its origin
        // and the request count are checked.
        if (!c.fromNetwork) {
            // The device's UTC time, as general date-time text that reads back.
            EXPECT_EQ(r.text, asked.ToIso8601());
            EXPECT_EQ(r.time, asked);
        }
    }
    EXPECT_NE(Log().find("[warning] The time server gave no date; the device's UTC time "),
              std::string::npos);
}

TEST_F(NetworkClock, ARefusingTimeServerGivesTheDeviceTime) {
    Network().timeServer = test::RefusedUrl();
    const NetworkTimeResult r = Fetch();
    EXPECT_FALSE(r.fromNetwork);
    EXPECT_EQ(r.text, "2030-01-02T03:04:05Z");
    // Matches without cutting, since DeviceNow has no fraction and Fetch reads the clock before
    // the first frame.
    EXPECT_EQ(r.time, DeviceNow);
}

TEST_F(NetworkClock, ALyingDateIsStillADate) {
    // Years ahead or behind, the server is all there is to trust; what the callers do with such a
    // moment is theirs to bound.
    for (const DateTime lie :
         {DateTime::FromCivil(2041, 6, 1, 0, 0, 0), DateTime::FromCivil(2011, 6, 1, 0, 0, 0)}) {
        // One moment lies 11 years after the device's 2030 and one 19 years before it; neither may
        // be swapped for the device time.
        server.SetNow(lie);
        const NetworkTimeResult r = Fetch();
        EXPECT_TRUE(r.fromNetwork);
        EXPECT_EQ(r.time, lie);
    }
}

TEST_F(NetworkClock, BothFormsOfTimeTextReadAsTheSameInstant) {
    const DateTime t = DateTime::FromCivil(2026, 12, 23, 8, 30, 0);
    // Two failed parses would compare equal as well, so the next two lines pin each form to the
    // actual instant.
    EXPECT_EQ(NetworkTime::Parse(test::HttpDate(t)), NetworkTime::Parse(NetworkTime::DeviceText(t)));
    EXPECT_EQ(NetworkTime::Parse("Wed, 23 Dec 2026 08:30:00 GMT"), t);
    EXPECT_EQ(NetworkTime::Parse("2026-12-23T08:30:00Z"), t);
    EXPECT_FALSE(NetworkTime::Parse("half past eight"));
    EXPECT_FALSE(NetworkTime::Parse(""));
}

TEST_F(NetworkClock, AnOfflineClientFailsAtOnceWithoutAFrame) {
    HttpClient offline(true);
    Services::http = &offline;
    bool up = true;
    // StartRoutine runs the routine up to its first wait; with a client that fails at once there
    // is none, so it is over when the call returns.
    owner->StartRoutine(ConnectivityCheck::CheckConnection(up));
    EXPECT_EQ(scene.RoutineCount(), 0u) << "no frame was needed";
    EXPECT_FALSE(up);
    // The server saw nothing: the failure came from the client itself, not from a refused or lost
    // request.
    EXPECT_EQ(server.probeRequests(), 0);
}
