// A run asked to stop by the system (SIGTERM) or by Ctrl-C (SIGINT) quits the normal way: it
// saves and exits 0.
#include "support/ChildProcess.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <string>

using namespace mf::test;

namespace {
// What the headless runner logs once it plays (the signal handlers are in place before).
constexpr const char* Playing = "Playing headless";
} // namespace

TEST(QuitSignal, EndsAHeadlessRunThroughTheSavingQuit) {
    struct Case {
        const char* name;
        int signal;
    };
    for (const Case c : {Case{"SIGTERM", SIGTERM}, Case{"SIGINT", SIGINT}}) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string save = (folder / "save").string();
        // A returning player's purchase: the opening tutorial's own is not kept before its end.
        ReturningPlayerFolder(save);
        const auto script = folder / "buy.txt";
        WriteFile(script, "at 0.1 button CreateButton\n");
        const auto dump = folder / "state.json";
        ChildProcess game({MF_BINARY, "--scene", "game", "--headless", "--offline", "--seconds", "100000000",
                           "--save-dir", save, "--script", script.string(), "--dump-state", dump.string()},
                          folder / "out.txt", folder / "err.txt");
        ASSERT_TRUE(game.started());
        ASSERT_TRUE(WaitFor([&] { return game.err().find(Playing) != std::string::npos || !game.running(); }))
            << game.err();
        ASSERT_TRUE(game.Signal(c.signal));
        const std::optional<int> code = game.Wait(60);
        ASSERT_TRUE(code) << "the run did not stop on " << c.name;
        EXPECT_EQ(*code, 0) << game.err();

        // The state at the end was dumped and saved: both happen only on the normal way out.
        const nlohmann::json state = nlohmann::json::parse(ReadFile(dump), nullptr, false);
        ASSERT_TRUE(state.is_object()) << "no state dumped";
        std::string out, err;
        ASSERT_EQ(
            RunToEnd({MF_BINARY, "save", "get", "Coin", "--save-dir", save}, folder.Path(), {}, &out, &err),
            0)
            << err;
        EXPECT_NEAR(std::stod(out), state["coins"].get<double>(), 1.0);
    }
}
