/*
 * Checks the application from outside and from within. Some tests run the built binary through a
 * shell and judge it by its exit code, its output and the files it leaves; the others build a
 * headless Session in this process, feed it script lines and step it with RunSeconds. Time in a
 * session moves only through those calls, so a test first sets the script, then runs past the
 * moment of its last line, then looks at the scene, the snapshot or what its own listeners
 * collected. Tests that write to disk use their own temporary folder, so no saved state passes
 * from one to another.
 */
#include "app/CommandLine.h"
#include "app/Script.h"
#include "app/Session.h"
#include "platform/Services.h"
#include "platform/core/Scene.h"
#include "platform/services/Ads.h"
#include "platform/services/Purchasing.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"
#include "scene/SmokeScene.h"
#include "support/ChildProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace mf;
namespace fs = std::filesystem;

namespace {
// The process id keeps test programs running side by side apart, and the name keeps the tests of
// one program apart. Anything left under the same path is removed first, so a test begins with an
// empty folder even when the system hands out a process id again.
fs::path TempDir(const std::string& name) {
    fs::path p = fs::temp_directory_path() / ("mf_app_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

struct RunResult {
    int code;
    std::string out, err;
};

// The arguments are pasted into a shell command as they are, so the caller quotes whatever the
// shell would split or expand. Both output files sit in dir and are overwritten by the next call:
// a test that runs the binary twice keeps the returned strings, not the files.
RunResult RunBinary(const std::string& args, const fs::path& dir) {
    const std::string out = (dir / "out.txt").string(), err = (dir / "err.txt").string();
    const std::string cmd = std::string(MF_BINARY) + " " + args + " >" + out + " 2>" + err;
    const int rc = std::system(cmd.c_str());
    // std::system returns a wait status, not the exit code, hence WEXITSTATUS. The files are read
    // only here, after the command has ended and its output is complete.
    return {WEXITSTATUS(rc), test::ReadFile(out), test::ReadFile(err)};
}
} // namespace

// Each case holds one mistake, and the error has to contain the option or word at fault. The dates
// cover a missing time and zone, a day that February never has, 29 February in 2025, which is no
// leap year, and hour 24.
TEST(CommandLine, BadOptionsAreNamed) {
    struct Case {
        std::vector<std::string> args;
        std::string mentions;
    };
    for (const Case& c : std::vector<Case>{{{"--speed", "2"}, "--speed"},
                                           {{"--seconds", "soon"}, "--seconds"},
                                           {{"--seconds"}, "--seconds needs a value"},
                                           {{"--seed", "-3"}, "--seed"},
                                           {{"--now", "2026-12-23 08:00"}, "--now"},
                                           {{"--now", "2026-02-30"}, "--now"},
                                           {{"--now", "2025-02-29T08:00:00Z"}, "--now"},
                                           {{"--now", "2026-12-23T24:00:00Z"}, "--now"},
                                           {{"--save-dir", ""}, "--save-dir"},
                                           {{"save", "list", "--save-dir", ""}, "--save-dir"},
                                           {{"--script", ""}, "--script"},
                                           {{"--dump-state", ""}, "--dump-state"},
                                           {{"frobnicate"}, "frobnicate"},
                                           {{"--record", ""}, "--record"},
                                           {{"--headless", "--record", "r.txt"}, "--record"},
                                           {{"--record", "r.txt", "--script", "s.txt"}, "--record"},
                                           {{"--record", "r.txt", "--dump-state", "r.txt"}, "--record"}}) {
        ParseResult r = ParseCommandLine(c.args);
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << r.error;
    }
    // The accepted counterpart: a parser that refused everything would pass the loop above, but
    // not this.
    ParseResult ok = ParseCommandLine({"--headless", "--seconds", "2.5", "--seed", "7", "--dev", "--now",
                                       "2026-12-23T08:00:00Z", "--save-dir", "d"});
    EXPECT_TRUE(ok.error.empty());
    EXPECT_TRUE(ok.options.headless && ok.options.dev);
    EXPECT_EQ(*ok.options.seconds, 2.5);
    EXPECT_EQ(ok.options.seed, 7u);
    EXPECT_EQ(ok.options.saveDir, "d");
    // The words after the command become its arguments, while --save-dir is still taken out as an
    // option although it stands behind them.
    ParseResult save = ParseCommandLine({"save", "get", "Coin", "--save-dir", "d"});
    EXPECT_EQ(save.options.command, "save");
    EXPECT_EQ(save.options.commandArgs, (std::vector<std::string>{"get", "Coin"}));
}

TEST(Script, MalformedLinesAreNamedByNumber) {
    for (const std::string bad :
         {"at 1 tap 10", "at x tap 1 2", "tap 1 2", "at 1 jump", "at 1 drag 1 2 3 4 0", "at 1 key ctrl",
          "at -1 back", "at 1 press 10", "at 1 move 1 y", "at 1 release 1 2 3", "at 1 keydown ctrl",
          "at 1 keyup", "at 1 wheel up", "at 1 end now"}) {
        // The bad line is the fourth: a comment, an empty line and a valid line come before it.
        // Expecting s.txt:4: therefore also checks that comments and empty lines count, so the
        // number matches what an editor shows.
        ScriptParse p = ParseScript("# comment\n\nat 0 back\n" + bad + "\n", "s.txt");
        EXPECT_NE(p.error.find("s.txt:4:"), std::string::npos) << bad << " -> " << p.error;
    }
    ScriptParse p = ParseScript("at 2 tap 540 960\nat 1 drag 0 0 100 100 0.5\nat 3 button CreateButton\n"
                                "at 4 background\nat 5 foreground\nat 6 key o\n",
                                "s.txt");
    // Stops the test here on a failed parse, since the checks below index into the lines.
    ASSERT_TRUE(p.error.empty()) << p.error;
    ASSERT_EQ(p.lines.size(), 6u);
    EXPECT_EQ(p.lines[0].kind, ScriptLine::Kind::Drag); // sorted by time
    // The fifth number of a drag is its duration in seconds, after the two points.
    EXPECT_EQ(p.lines[0].seconds, 0.5);
}

namespace {
// Counts the frames in which a press got through to the world, as game code under the interface
// would see it.
class WorldTaps : public Component {
  public:
    int downs = 0;
    void Update() override {
        if (scene().input.PointerDownForWorld()) ++downs;
    }
};
} // namespace

TEST(UI, TapOverAButtonReachesTheButtonAndNotTheWorld) {
    Options o;
    o.headless = true;
    o.saveDir = TempDir("uitap").string();
    int clicks = 0;
    WorldTaps* world = nullptr;
    SceneBuild b;
    b.build = [&](Scene& s, std::string*) {
        world = s.CreateObject("World")->AddComponent<WorldTaps>();
        GameObject* canvas = Canvas::Create(s, "Canvas", 0);
        GameObject* btn = s.CreateObject("OkButton", canvas);
        btn->AddComponent<RectTransform>(Vec2{200, 100});
        btn->AddComponent<Image>();
        btn->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
        return true;
    };
    // The build function and the click listener hold references to clicks and world, so both are
    // declared before the session and outlive it.
    Session session(o, b);
    ASSERT_TRUE(session.ok()) << session.error();
    ScriptParse p = ParseScript("at 0.1 tap 540 960\nat 0.3 tap 100 100\nat 0.5 drag 540 960 900 1500 0.2\n"
                                "at 0.9 button OkButton\n",
                                "t");
    ASSERT_TRUE(p.error.empty());
    session.SetScript(p.lines);
    session.RunSeconds(1.2);
    // The button: the tap and the script line; the drag that left it is no click.
    EXPECT_EQ(clicks, 2);
    // Only the tap at 100 100 misses the button. The drag ends far outside it, but its press began
    // on it, and that press stays with the interface.
    EXPECT_EQ(world->downs, 1);
}

TEST(Application, HeadlessRunWritesScreenshotSnapshotAndStore) {
    const fs::path dir = TempDir("headless");
    const fs::path script = dir / "script.txt";
    // The stream is a temporary that closes at the end of this statement, so the script is
    // completely on disk before the binary reads it.
    std::ofstream(script) << "at 0.5 button CreateButton\nat 1.0 button ShopButton\n";
    test::ReturningPlayerFolder(dir / "save");
    RunResult r = RunBinary("--scene game --headless --offline --seconds 2 --save-dir " +
                                (dir / "save").string() + " --script " + script.string() + " --screenshot " +
                                (dir / "s.png").string() + " --dump-state -",
                            dir);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(fs::file_size(dir / "s.png") > 1000);
    // With "-" the state goes to standard output, and the whole of it is parsed: one stray line
    // printed there by the game would break this test. The run ends at 2 s, after the shop was
    // opened at 1.0, so the panel is still in the dump.
    nlohmann::json j = nlohmann::json::parse(r.out);
    // The buy button bought the first unit for its price.
    EXPECT_EQ(j["coins"], 19000);
    EXPECT_EQ(j["units"].size(), 1u);
    EXPECT_EQ(j["panels"], nlohmann::json::array({"Shop"}));
    EXPECT_TRUE(fs::exists(dir / "save" / "mergefront.log"));
}

// The game starts without loading libcurl and SDL_mixer and the thirty libraries they bring (TLS,
// Kerberos, LDAP, MIDI and MP3 decoders, sound servers' clients): the network clock opens libcurl
// when it first goes online, the sound SDL_mixer when a device opens. The loader's own list says.
TEST(Application, StartsWithoutLoadingTheNetworkAndMixerLibraries) {
    const fs::path dir = TempDir("loaded");
    const fs::path list = dir / "libraries.txt";
    // With this variable set, the Linux loader prints the libraries the binary is linked to and
    // exits without running main. A library opened later with dlopen does not appear in the list.
    const std::string cmd = "LD_TRACE_LOADED_OBJECTS=1 " + std::string(MF_BINARY) + " >" + list.string();
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(list);
    std::stringstream libraries;
    libraries << in.rdbuf();
    // Shows that the list is a real one; with empty output the two checks for absence below would
    // pass without proving anything.
    EXPECT_NE(libraries.str().find("libSDL2-2.0.so"), std::string::npos) << libraries.str();
    EXPECT_EQ(libraries.str().find("libcurl"), std::string::npos) << libraries.str();
    EXPECT_EQ(libraries.str().find("libSDL2_mixer"), std::string::npos) << libraries.str();
}

TEST(Application, WrongOptionOrScriptLineStopsWithExitCode2) {
    const fs::path dir = TempDir("badargs");
    RunResult bad = RunBinary("--headless --warp 9", dir);
    EXPECT_EQ(bad.code, 2);
    EXPECT_NE(bad.err.find("--warp"), std::string::npos);
    const fs::path script = dir / "bad.txt";
    std::ofstream(script) << "at 0 tap 1 2\nat 1 teleport\n";
    // The options are valid this time, so exit code 2 can come only from the script, whose first
    // line is correct and whose second is not.
    RunResult badScript = RunBinary(
        "--headless --offline --seconds 1 --save-dir " + dir.string() + " --script " + script.string(), dir);
    EXPECT_EQ(badScript.code, 2);
    EXPECT_NE(badScript.err.find("bad.txt:2:"), std::string::npos) << badScript.err;
}

TEST(Services, RewardedVideoShowsAsAnOverlayThatClosesWithItsButton) {
    Options o;
    o.headless = true;
    o.saveDir = TempDir("video").string();
    Session session(o, SmokeScene());
    ASSERT_TRUE(session.ok());
    std::vector<bool> closed;
    Ads* ads = Services::ads;
    ASSERT_NE(ads, nullptr);
    ads->AddRewardedVideoClosedHandler([&](bool rewarded) { closed.push_back(rewarded); });
    ads->Init("85460dcd");
    ASSERT_TRUE(ads->ShowRewardedVideo("test"));
    session.RunSeconds(1.0);
    EXPECT_NE(session.scene().Find("RewardedVideo"), nullptr);
    // The overlay swallows taps meant for the game underneath.
    ScriptParse p = ParseScript("at 1.1 tap 540 1560\nat 6.5 button VideoCloseButton\n", "t");
    // Script times count from the start of the session, not from this call. One second has passed,
    // so 6 s more reach 7.0, beyond the press of the close button at 6.5.
    session.SetScript(p.lines);
    session.RunSeconds(6.0);
    EXPECT_EQ(session.Snapshot()["taps"], 0);
    // Comparing the whole list also proves that the handler ran exactly once, with the reward
    // granted.
    EXPECT_EQ(closed, (std::vector<bool>{true}));
    EXPECT_EQ(session.scene().Find("RewardedVideo"), nullptr);
}

namespace {
// Records what the store reports, by product id. A failed initialization needs no entry of its
// own: ready stays false and the test stops on that.
class Shopper : public PurchaseListener {
  public:
    std::vector<std::string> granted, failed;
    bool ready = false;
    void OnInitialized() override { ready = true; }
    void OnInitializeFailed(InitializationFailureReason) override {}
    PurchaseProcessingResult ProcessPurchase(const Product& p, const std::string&) override {
        granted.push_back(p.definition.id);
        return PurchaseProcessingResult::Complete;
    }
    void OnPurchaseFailed(const Product& p, PurchaseFailureReason) override {
        failed.push_back(p.definition.id);
    }
};
} // namespace

TEST(Services, AStorePurchaseGoesThroughTheSheet) {
    Options o;
    o.headless = true;
    o.saveDir = TempDir("store").string();
    Session session(o, SmokeScene());
    ASSERT_TRUE(session.ok());
    Purchasing* store = Services::purchasing;
    ASSERT_NE(store, nullptr);
    Shopper shopper;
    store->Initialize(
        {{"diamonds_30", ProductType::Consumable, {}}, {"membership", ProductType::Subscription, {}}},
        shopper);
    // No frame has run since Initialize, so the listener has to be told within that call.
    ASSERT_TRUE(shopper.ready);
    EXPECT_EQ(store->LocalizedPriceString("diamonds_30"), "$0.99");
    store->InitiatePurchase("diamonds_30");
    session.RunSeconds(0.2);
    EXPECT_NE(session.scene().Find("StoreSheet"), nullptr);
    // Both presses are set at once, but each meets its own sheet. The session stands at 0.2 s and
    // runs to 0.4, so Buy at 0.3 completes the first purchase; the second starts at 0.4 and runs
    // to 0.8, so Cancel at 0.6 ends that one.
    session.SetScript(
        ParseScript("at 0.3 button SheetBuyButton\nat 0.6 button SheetCancelButton\n", "t").lines);
    session.RunSeconds(0.2);
    EXPECT_EQ(shopper.granted, (std::vector<std::string>{"diamonds_30"}));
    store->InitiatePurchase("membership");
    session.RunSeconds(0.4);
    EXPECT_EQ(shopper.failed, (std::vector<std::string>{"membership"}));
    EXPECT_EQ(session.scene().Find("StoreSheet"), nullptr);
    // The shopper is declared after the session and so is destroyed before it; detaching keeps the
    // store from holding a listener that no longer exists.
    store->DetachListener();
}

TEST(Session, FramesAddUpExactlyAndTheBackgroundHoldsTheGameButNotTheClock) {
    Options o;
    o.headless = true;
    o.saveDir = TempDir("clock").string();
    o.now = "2026-12-23T08:00:00Z";
    Session session(o, SmokeScene());
    ASSERT_TRUE(session.ok());
    session.SetScript(ParseScript("at 30 background\nat 90 foreground\n", "t").lines);
    // The 100 s include the 60 s in the background. The game gets the other 40 s, which at 4000
    // frames makes 0.01 s a frame.
    session.RunSeconds(100);
    EXPECT_EQ(session.scene().time.frameCount, 4000); // 30 s before, 10 s after the absence
    // The tolerance allows for rounding when thousands of small steps are added up.
    EXPECT_NEAR(session.scene().time.time, 40.0, 1e-9);
    // The wall clock went on during the absence: 08:00:00 plus the full 100 s is 08:01:40.
    EXPECT_EQ(session.scene().clock().UtcNow(), DateTime::FromCivil(2026, 12, 23, 8, 1, 40));
}
