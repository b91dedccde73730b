// The game in a real window on a virtual X display, played with real pointer events: buying units
// with the buy button and merging two by dragging one onto the other, as a player with a mouse
// would. What a window run saw reaches the dumped state at its normal quit.
#include "support/ChildProcess.h"
#include "support/TempFolder.h"
#include "support/VirtualDisplay.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

using namespace mf::test;
using nlohmann::json;

namespace {
struct Point {
    double x, y;
};

// Where the buy button sits on the logical screen: the board's layout in the data.
Point CreateButtonPlace() {
    for (const char* file : {"board.json", "game.json"}) {
        const json data = json::parse(ReadFile(std::filesystem::path(MF_DATA_DIR) / file), nullptr, false);
        if (!data.is_object()) continue;
        const json& board = data.contains("Board") ? data["Board"] : data;
        if (board.contains("CreateButton"))
            return {board["CreateButton"]["x"].get<double>(), board["CreateButton"]["y"].get<double>()};
    }
    ADD_FAILURE() << "no CreateButton place in " << MF_DATA_DIR;
    return {540, 1770};
}

// Logical screen -> window pixels: 1080 x 1920 letterboxed into the window.
struct WindowMap {
    double width = 0, height = 0;
    Point ToWindow(Point logical) const {
        const double scale = std::min(width / 1080.0, height / 1920.0);
        return {(width - 1080.0 * scale) / 2 + logical.x * scale,
                (height - 1920.0 * scale) / 2 + logical.y * scale};
    }
};

class WindowSession : public testing::Test {
  protected:
    void SetUp() override {
        for (const char* program : {"Xvfb", "xdotool"})
            if (!OnPath(program))
                GTEST_SKIP() << program << " is not installed (scripts/install-deps.sh installs it)";
        display = std::make_unique<VirtualDisplay>(folder.Path());
        ASSERT_FALSE(display->name().empty()) << ReadFile(folder / "xvfb.err");
    }

    // xdotool on our display; its standard output.
    std::string Xdotool(const std::vector<std::string>& words) {
        std::vector<std::string> argv = {"xdotool"};
        argv.insert(argv.end(), words.begin(), words.end());
        std::string out, err;
        const int code = RunToEnd(argv, folder.Path(), {"DISPLAY=" + display->name()}, &out, &err);
        EXPECT_EQ(code, 0) << "xdotool " << words[0] << ": " << err;
        return out;
    }

    // The game with these arguments, in a window on our display, without sound.
    std::unique_ptr<ChildProcess> InWindow(std::vector<std::string> args) {
        const auto dir = std::find(args.begin(), args.end(), "--save-dir");
        gameLog = dir != args.end() && dir + 1 != args.end()
                      ? std::filesystem::path(*(dir + 1)) / "mergefront.log"
                      : std::filesystem::path();
        std::error_code ec;
        gameLogFrom = std::filesystem::exists(gameLog, ec) ? std::filesystem::file_size(gameLog, ec) : 0;
        args.insert(args.begin(), MF_BINARY);
        return std::make_unique<ChildProcess>(args, folder / "game.out", folder / "game.err",
                                              std::vector<std::string>{"DISPLAY=" + display->name(),
                                                                       "SDL_VIDEODRIVER=x11",
                                                                       "SDL_AUDIODRIVER=dummy"});
    }

    // The game's window and its size, once it shows.
    void FindWindow(const ChildProcess& game) {
        std::string found = Xdotool({"search", "--sync", "--onlyvisible", "--name", "^Mergefront$"});
        ASSERT_FALSE(found.empty()) << game.err();
        window = found.substr(0, found.find('\n'));
        std::stringstream geometry(Xdotool({"getwindowgeometry", "--shell", window}));
        for (std::string line; std::getline(geometry, line);) {
            if (line.starts_with("WIDTH=")) map.width = std::stod(line.substr(6));
            if (line.starts_with("HEIGHT=")) map.height = std::stod(line.substr(7));
        }
        ASSERT_GT(map.width * map.height, 0);
        // The window shows while the game still sets up (its art goes up, its scene is built): the
        // mouse waits for the first frame, which a loaded machine may take a second or more to reach.
        if (!gameLog.empty()) {
            ASSERT_TRUE(WaitFor([&] {
                return ReadFile(gameLog).find("First frame on the screen", gameLogFrom) != std::string::npos;
            })) << "the game never drew its first frame: "
                << game.err();
        }
    }

    // The open tiles' centres, from a headless look at a returning player's game.
    std::vector<Point> OpenTiles() {
        const auto probe = folder / "probe.json";
        ReturningPlayerFolder(folder / "probe");
        EXPECT_EQ(RunToEnd({MF_BINARY, "--scene", "game", "--headless", "--offline", "--seconds", "0.1",
                            "--save-dir", (folder / "probe").string(), "--dump-state", probe.string()},
                           folder.Path()),
                  0);
        const json fresh = json::parse(ReadFile(probe), nullptr, false);
        std::vector<Point> tiles;
        if (fresh.is_object())
            for (const json& t : fresh["tiles"])
                if (t["open"].get<bool>()) tiles.push_back({t["x"].get<double>(), t["y"].get<double>()});
        return tiles;
    }

    std::vector<std::string> At(Point p) const {
        const Point w = map.ToWindow(p);
        return {"mousemove", "--window", window, std::to_string(std::lround(w.x)),
                std::to_string(std::lround(w.y))};
    }

    TempFolder folder;
    std::unique_ptr<VirtualDisplay> display;
    std::string window;
    WindowMap map;
    std::filesystem::path gameLog; // the log of the game InWindow started last, and its size then
    size_t gameLogFrom = 0;
};
} // namespace

TEST_F(WindowSession, BuyingAndMergingWithTheMouseReachesTheSecondLevel) {
    ReturningPlayerFolder(folder / "save");
    const std::vector<Point> tiles = OpenTiles();
    ASSERT_GE(tiles.size(), 2u);
    const int openTiles = int(tiles.size());

    const auto state = folder / "state.json";
    auto game = InWindow({"--scene", "game", "--offline", "--seconds", "600", "--save-dir",
                          (folder / "save").string(), "--dump-state", state.string()});
    ASSERT_TRUE(game->started());
    FindWindow(*game);
    if (HasFatalFailure()) return;

    // The buy button fills every open tile, whichever tiles the spawner picks, with a first-level
    // unit; then the first tile's unit goes onto the second's. Pauses give the game frames between
    // the steps, as a hand would; the first one lets the window loop start after the art has loaded.
    // It all ends well before the spawner's first free box (over 4 s of play).
    std::vector<std::string> play = {"sleep", "1.5"};
    for (int i = 0; i < openTiles; ++i) {
        for (const std::string& w : At(CreateButtonPlace()))
            play.push_back(w);
        for (const char* w : {"click", "1", "sleep", "0.3"})
            play.push_back(w);
    }
    const Point from = tiles[0], to = tiles[1];
    for (const std::string& w : At(from))
        play.push_back(w);
    for (const char* w : {"sleep", "0.2", "mousedown", "1", "sleep", "0.2"})
        play.push_back(w);
    for (double t : {0.25, 0.5, 0.75, 1.0}) {
        for (const std::string& w : At({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}))
            play.push_back(w);
        for (const char* w : {"sleep", "0.1"})
            play.push_back(w);
    }
    for (const char* w : {"sleep", "0.2", "mouseup", "1", "sleep", "1"})
        play.push_back(w);
    Xdotool(play);

    ASSERT_TRUE(game->Signal(SIGTERM));
    const std::optional<int> code = game->Wait();
    ASSERT_TRUE(code) << "the window run did not end";
    EXPECT_EQ(*code, 0) << game->err();
    const json end = json::parse(ReadFile(state), nullptr, false);
    ASSERT_TRUE(end.is_object()) << "no state dumped: " << game->err();
    EXPECT_EQ(end["reach_level"], 2) << end.dump();
    const auto& units = end["units"];
    EXPECT_TRUE(std::any_of(units.begin(), units.end(), [](const json& u) { return u["type"] == "Second"; }))
        << units.dump();
    // The spawner's free boxes may land on a tile meanwhile; the bought units are the unboxed ones.
    const auto bought =
        std::count_if(units.begin(), units.end(), [](const json& u) { return !u["boxed"].get<bool>(); });
    EXPECT_EQ(int(bought), openTiles - 1) << "two units became one: " << units.dump();
    EXPECT_EQ(
        RunToEnd({MF_BINARY, "save", "get", "Coin", "--save-dir", (folder / "save").string()}, folder.Path()),
        0)
        << "the window run saved at its quit";
}

TEST_F(WindowSession, AWindowOpensOnTheMenuAndPlayCarriesItIntoTheGame) {
    const auto script = folder / "play.txt";
    std::ofstream(script) << "at 1.2 button PlayButton\n";
    const auto state = folder / "state.json";
    auto game = InWindow({"--offline", "--seconds", "3", "--save-dir", (folder / "save").string(), "--script",
                          script.string(), "--dump-state", state.string()});
    ASSERT_TRUE(game->started());
    EXPECT_EQ(game->Wait(), std::optional<int>(0)) << game->err();
    const json j = json::parse(ReadFile(state), nullptr, false);
    ASSERT_TRUE(j.is_object()) << game->err();
    EXPECT_EQ(j["scene"], "game") << "the window drew on into the scene Play loaded";
    EXPECT_TRUE(j.contains("coins"));
    // What bench/start_bench times the start by.
    EXPECT_NE(ReadFile(folder / "save" / "mergefront.log").find("First frame on the screen"),
              std::string::npos);
}

TEST_F(WindowSession, ANewPlayerClicksFromTheMenuThroughTheOpeningTutorial) {
    // What a player does at each step the tutorial's log line names, with the mouse; repeated
    // every so often while the step stays (a click on the narrator's screen when nothing waits
    // for it changes nothing).
    const auto save = folder / "save";
    const auto log = save / "mergefront.log";
    const auto state = folder / "state.json";
    auto game = InWindow(
        {"--offline", "--seconds", "240", "--save-dir", save.string(), "--dump-state", state.string()});
    ASSERT_TRUE(game->started());
    FindWindow(*game);
    if (HasFatalFailure()) return;

    const Point narrator{540, 1000}, house{210, 640}, first{140, 1330}, fifth{940, 1330};
    auto click = [&](Point p) {
        std::vector<std::string> w = At(p);
        for (const char* more : {"sleep", "0.1", "click", "1"})
            w.push_back(more);
        Xdotool(w);
    };
    auto drag = [&](Point a, Point b) {
        std::vector<std::string> w = At(a);
        for (const char* more : {"sleep", "0.1", "mousedown", "1", "sleep", "0.1"})
            w.push_back(more);
        for (double t : {0.2, 0.4, 0.6, 0.8, 1.0}) {
            for (const std::string& m : At({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}))
                w.push_back(m);
            for (const char* more : {"sleep", "0.08"})
                w.push_back(more);
        }
        for (const char* more : {"sleep", "0.15", "mouseup", "1"})
            w.push_back(more);
        Xdotool(w);
    };
    auto lastStep = [&] {
        const std::string all = ReadFile(log);
        const size_t at = all.rfind("tutorial: ");
        if (at == std::string::npos) return std::string();
        const size_t from = at + 10;
        return all.substr(from, all.find('\n', from) - from);
    };
    std::string step;
    const bool finished = WaitFor(
        [&] {
            step = lastStep();
            if (step == "finished") return true;
            if (step.empty())
                click({540, 1080}); // the menu's Play
            else if (step == "first_purchase" || step == "second_purchase")
                click(CreateButtonPlace());
            else if (step == "first_unit_up")
                drag(first, house);
            else if (step == "recall")
                click(first);
            else if (step == "merge")
                drag(first, fifth);
            else if (step == "merged_unit_up") {
                click({540, 1195}); // the new weapon's OK, if it shows
                drag(fifth, house);
            } else if (step != "zombie_walks_in")
                click(narrator);
            Xdotool({"sleep", "1.5"});
            return false;
        },
        150);
    EXPECT_TRUE(finished) << "stuck at " << step;
    ASSERT_TRUE(game->Signal(SIGTERM));
    ASSERT_TRUE(game->Wait());
    const json end = json::parse(ReadFile(state), nullptr, false);
    ASSERT_TRUE(end.is_object()) << game->err();
    EXPECT_EQ(end["tutorial"]["finished"], true);
    EXPECT_EQ(end["scene"], "game");
}

TEST_F(WindowSession, ARecordedWindowSessionReplaysHeadlessToTheSameState) {
    ReturningPlayerFolder(folder / "save");
    const std::vector<Point> tiles = OpenTiles();
    ASSERT_GE(tiles.size(), 2u);

    // No --offline: a recording plays offline by itself.
    const auto recording = folder / "recording.txt", live = folder / "live.json";
    auto game = InWindow({"--scene", "game", "--seed", "7", "--now", "2026-12-24T10:00:00Z", "--dev",
                          "--record", recording.string(), "--save-dir", (folder / "save").string(),
                          "--dump-state", live.string()});
    ASSERT_TRUE(game->started());
    FindWindow(*game);
    if (HasFatalFailure()) return;

    // Units bought into every tile, one dragged along a bent path onto another, a developer key
    // (experience) and a wheel turn; the pointer wanders between them.
    std::vector<std::string> play = {"sleep", "1.5"};
    auto add = [&play](const std::vector<std::string>& words) {
        play.insert(play.end(), words.begin(), words.end());
    };
    for (size_t i = 0; i < tiles.size(); ++i) {
        add(At(CreateButtonPlace()));
        add({"click", "1", "sleep", "0.25"});
    }
    const Point from = tiles[0], to = tiles[1];
    add(At(from));
    add({"sleep", "0.2", "mousedown", "1", "sleep", "0.15"});
    for (double t : {0.3, 0.6, 1.0}) {
        add(At({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t - 120 * std::sin(t * 3.14159)}));
        add({"sleep", "0.1"});
    }
    add({"sleep", "0.15", "mouseup", "1", "sleep", "0.3"});
    add({"key", "m", "sleep", "0.3"});
    add(At({540, 960}));
    add({"click", "5", "sleep", "0.5"});
    Xdotool(play);
    ASSERT_TRUE(game->Signal(SIGTERM));
    const std::optional<int> code = game->Wait();
    ASSERT_TRUE(code) << "the window run did not end";
    ASSERT_EQ(*code, 0) << game->err();

    const std::string text = ReadFile(recording);
    for (const char* line : {" press ", " move ", " release ", " keydown m\n", " keyup m\n", " wheel "})
        EXPECT_NE(text.find(line), std::string::npos) << "no '" << line << "' line in\n" << text;
    ASSERT_TRUE(text.ends_with(" end\n")) << text.substr(text.size() > 300 ? text.size() - 300 : 0);

    // The recording and the save folder it began from, as a player's bug report hands them over; the
    // replay plays in a copy of that folder, by the command at the top of the recording.
    std::filesystem::copy(folder / "recording.txt.save", folder / "copy");
    ASSERT_TRUE(std::filesystem::exists(folder / "copy" / "save.db"));
    std::vector<std::string> replay;
    std::stringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("#   mergefront ")) {
            std::stringstream words(line.substr(4));
            for (std::string w; words >> w;)
                replay.push_back(w);
        }
    ASSERT_FALSE(replay.empty()) << "no replay command in\n" << text.substr(0, 400);
    const auto replayed = folder / "replayed.json";
    for (std::string& w : replay) {
        if (w == "mergefront") w = MF_BINARY;
        if (w == "THIS_FILE") w = recording.string();
        if (w == "COPY") w = (folder / "copy").string();
        if (w == "-") w = replayed.string();
    }
    std::string replayErr;
    ASSERT_EQ(RunToEnd(replay, folder.Path(), {}, nullptr, &replayErr), 0) << replayErr;

    const json a = json::parse(ReadFile(live), nullptr, false),
               b = json::parse(ReadFile(replayed), nullptr, false);
    ASSERT_TRUE(a.is_object() && b.is_object()) << game->err() << replayErr;
    EXPECT_EQ(a["reach_level"], 2) << "the drag merged two units in the window";
    EXPECT_GT(a["frames"].get<int>(), 300);
    // The whole snapshot: the game's clock is the run's own, so nothing in it is about the wall clock.
    EXPECT_EQ(a, b) << "what differs: " << json::diff(a, b).dump(1);
}
