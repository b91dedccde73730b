// The command line points the network clock at a server, or takes the network away.
#include "app/CommandLine.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"
#include "support/TimeServer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

using namespace mf;
using namespace mf::test;

// Calls the parser directly, with no process started: a refused line comes back as text in error,
// and the arguments are given without the program's name.
TEST(NetworkOptions, AddressesMustBeWebAddressesAndTheMarkerMustFitTheProbe) {
    struct Case {
        std::vector<std::string> args;
        std::string mentions;
    };
    // Each row breaks one thing: a scheme that is not a web one, no scheme, no host, a space in
    // the host, a missing value, an empty marker and a marker of 81 characters.
    for (const Case& c : std::vector<Case>{{{"--time-server", "ftp://time.example"}, "--time-server"},
                                           {{"--time-server", "time.example"}, "--time-server"},
                                           {{"--probe-url", "https://"}, "--probe-url"},
                                           {{"--probe-url", "http://a b"}, "--probe-url"},
                                           {{"--time-server"}, "--time-server needs a value"},
                                           {{"--probe-marker", ""}, "--probe-marker"},
                                           {{"--probe-marker", std::string(81, 'm')}, "--probe-marker"}}) {
        const ParseResult r = ParseCommandLine(c.args);
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << c.args[0] << ": " << r.error;
    }
    // A port, a path and a bare host with a slash are all accepted, and --offline may stand beside
    // the server options, which keep their values.
    const ParseResult ok =
        ParseCommandLine({"--time-server", "http://127.0.0.1:8080/date", "--probe-url",
                          "https://probe.example/", "--probe-marker", "here", "--offline"});
    // Stops here on an error, since the options of a refused line would tell nothing.
    ASSERT_TRUE(ok.error.empty()) << ok.error;
    EXPECT_EQ(ok.options.timeServer, "http://127.0.0.1:8080/date");
    EXPECT_EQ(ok.options.probeUrl, "https://probe.example/");
    EXPECT_EQ(ok.options.probeMarker, "here");
    EXPECT_TRUE(ok.options.offline);
}

// Each case starts from a save left at 08:00 and runs the game while the server says 08:30. The
// server's request counts show whether it was asked, and the dumped state shows whether the
// earnings panel came up.
TEST(NetworkOptions, ARunAsksTheServerItIsGivenAndAnOfflineRunAsksNothing) {
    TimeServer server;
    const DateTime left = DateTime::FromCivil(2026, 12, 23, 8, 0, 0);
    server.SetNow(left.AddSeconds(1800));
    struct Case {
        const char* name;
        std::vector<std::string> more;
        // Whether this test's own server saw a request. The refusing address is a different one,
        // so that case expects false although the game is not offline.
        bool asked;
        bool panel;
    };
    const Case cases[] = {
        {"pointed at the server",
         {"--time-server", server.DateUrl(), "--probe-url", server.ProbeUrl(), "--probe-marker",
          TimeServer::Marker},
         true,
         true},
        {"offline",
         {"--offline", "--time-server", server.DateUrl(), "--probe-url", server.ProbeUrl(), "--probe-marker",
          TimeServer::Marker},
         false,
         false},
        {"a server that refuses",
         {"--time-server", RefusedUrl(), "--probe-url", RefusedUrl(), "--probe-marker", TimeServer::Marker},
         false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string save = (folder / "save").string();
        std::filesystem::create_directories(save);
        ReturningPlayerFolder(save);
        // Stores the leaving moment through the program's own save command, in the HTTP date form
        // that the dumped state is compared with later. Without it there would be no known absence
        // to measure, so a failure ends the test.
        ASSERT_EQ(
            RunToEnd({MF_BINARY, "save", "set", "LastTime", "string", HttpDate(left), "--save-dir", save},
                     folder.Path()),
            0);
        // The server is shared by the cases and its counts keep growing, so each case compares
        // with the count just before its run and not with zero.
        const int before = server.probeRequests() + server.dateRequests();
        std::vector<std::string> argv = {
            MF_BINARY, "--scene",    "game", "--headless",   "--seconds",
            "1",       "--save-dir", save,   "--dump-state", (folder / "state.json").string()};
        argv.insert(argv.end(), c.more.begin(), c.more.end());
        std::string err;
        // A refused connection is no failure of the run: all three cases must exit with 0.
        EXPECT_EQ(RunToEnd(argv, folder.Path(), {}, nullptr, &err), 0) << err.substr(0, 2000);
        EXPECT_EQ(server.probeRequests() + server.dateRequests() > before, c.asked);
        const nlohmann::json state = nlohmann::json::parse(ReadFile(folder / "state.json"));
        EXPECT_EQ(state["offline"]["panel"], c.panel);
        EXPECT_EQ(state["offline"]["last_time"], HttpDate(left))
            << "a return leaves the leaving moment as it was";
        if (c.panel) {
            // Five a second of an empty board for half an hour, less the seconds a date header cannot tell.
            EXPECT_LE(state["offline"]["amount"].get<double>(), 5.0 * 1800);
            // Together the bounds are 8990 and 9000, which leaves two seconds of slack.
            EXPECT_GE(state["offline"]["amount"].get<double>(), 5.0 * 1798);
        }
    }
}
