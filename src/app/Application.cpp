#include "app/Application.h"

#include "app/CommandLine.h"
#include "app/GameScene.h"
#include "app/Script.h"
#include "app/Session.h"
#include "app/Tools.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/audio/AudioManager.h"
#include "platform/core/Time.h"
#include "platform/render/Atlas.h"
#include "platform/render/Renderer.h"
#include "platform/storage/Paths.h"
#include "platform/storage/SaveStore.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

namespace mf {
namespace {
bool WriteSnapshot(const Session& session, const std::string& path) {
    const std::string text = session.Snapshot().dump(2) + "\n";
    if (path == "-") {
        std::cout << text;
        std::cout.flush();
        return true;
    }
    std::ofstream out(path);
    out << text;
    if (!out) {
        LogError("--dump-state: cannot write {}", path);
        return false;
    }
    return true;
}

// The window opens at half the logical screen; a player may resize it.
constexpr int WindowWidth = 540;
constexpr int WindowHeight = 960;
// Under 1080 pixels wide the window shows every sprite at half its size or less, so the atlas's
// half-size pages lose nothing there, and they decode in a quarter of the time and take 50 MiB
// less. A window made bigger later draws them magnified, a little softer.
constexpr bool HalfSizePages = WindowWidth < 1080;

// The window, with the atlas on it; null (and said why) when none opens.
std::unique_ptr<Renderer> OpenWindow(DecodedPages& pages) {
    std::string err;
    auto renderer = Renderer::CreateWindowed("Mergefront", WindowWidth, WindowHeight, &err);
    if (!renderer) {
        std::cerr << "mergefront: cannot open a window (" << err << ")\n"
                  << "play headless with: mergefront --headless --seconds 60 --screenshot shot.png\n";
        return nullptr;
    }
    renderer->LoadTextures(Atlas::Main(), pages, nullptr);
    return renderer;
}

int RunWindowed(Session& session, double started, Renderer* renderer) {
    // The game steps in frames of FrameSeconds of game time, as a headless run does: real time is
    // banked and spent in whole frames (at most MaxCatchUp at once, so a stall does not race the
    // game after it), and what the player does between two draws reaches the first frame after
    // them. So a window session plays frame for frame as its recording replays headless.
    constexpr double FrameSeconds = 0.01;
    constexpr double MaxCatchUp = 0.1;
    double banked = 0;
    double last = platform::NowSeconds();
    const auto stopAfterFrame = [&session] {
        return session.scene().quitRequested() || session.scriptFailed() || session.scriptEnded() ||
               (session.options().seconds && session.runSeconds() >= *session.options().seconds - 1e-6);
    };
    bool shown = false;
    // The scene is asked for at every use: Play and the way back to the menu put another in its
    // place at the end of a frame, so a reference is never held across session.Frame.
    while (!session.scene().quitRequested()) {
        const double frameStart = platform::NowSeconds();
        const PlatformEvents ev = platform::Pump(session.scene().input, renderer);
        if (ev.quit) break;
        if (ev.background) session.SendToBackground();
        if (ev.foreground) session.BringToForeground();
        platform::SetScreenAwake(session.scene().keepScreenAwake);
        const double now = platform::NowSeconds();
        banked += std::min(MaxCatchUp, now - last);
        last = now;
        bool stop = stopAfterFrame();
        for (; banked >= FrameSeconds && !stop; banked -= FrameSeconds) {
            session.Frame(FrameSeconds);
            stop = stopAfterFrame();
        }
        renderer->Draw(session.scene());
        renderer->Present();
        if (!shown) {
            // The start as a player sees it; bench/start_bench reads the clock reading.
            shown = true;
            const double at = platform::NowSeconds();
            LogInfo("First frame on the screen {:.1f} ms after the start (clock {:.6f} s)",
                    (at - started) * 1000.0, at);
        }
        if (stop) break;
        const double budget = 1.0 / std::max(1, session.scene().targetFrameRate);
        platform::SleepSeconds(budget - (platform::NowSeconds() - frameStart));
    }
    return 0;
}

int RunHeadless(Session& session) {
    // A recorded session's script ends where the recording did; it is played to that second.
    const std::optional<double> scriptEnd = session.script() ? session.script()->EndTime() : std::nullopt;
    const double seconds = session.options().seconds.value_or(scriptEnd.value_or(10.0));
    LogInfo("Playing headless for {} s of game time", seconds);
    // As Session::RunSeconds, but a quit signal also ends the run (and then it saves as usual).
    const double end = session.runSeconds() + seconds - 1e-6;
    while (session.runSeconds() < end && !session.scene().quitRequested() && !platform::QuitSignalled() &&
           !session.scriptFailed() && !session.scriptEnded())
        session.Frame(0.01);
    if (platform::QuitSignalled()) LogInfo("Asked to stop; quitting the normal way");
    return 0;
}

// How to play the recording again, at its top: the options that make a run play the same.
std::string RecordingHeader(const Options& o) {
    const std::string replay = "mergefront --headless --offline --scene " + o.scene + " --seed " +
                               std::to_string(o.seed) + " --now " + o.now + (o.dev ? " --dev" : "");
    return "# A session of mergefront recorded with --record: every line below is a script line.\n"
           "# THIS_FILE.save holds the save folder as it was when the recording began. To play it\n"
           "# again, to the same state, copy that folder to COPY (the replay plays on in it) and run:\n"
           "#   " +
           replay + " --script THIS_FILE --save-dir COPY --dump-state -\n";
}
} // namespace

int RunMain(int argc, char** argv) {
    const double started = platform::NowSeconds();
    std::vector<std::string> args(argv + 1, argv + argc);
    ParseResult parsed = ParseCommandLine(args);
    if (!parsed.error.empty()) {
        std::cerr << "mergefront: " << parsed.error << "\n" << UsageText();
        return 2;
    }
    Options& o = parsed.options;
    if (o.help) {
        std::cout << UsageText();
        return 0;
    }
    if (o.version) {
        std::cout << VersionText() << "\n";
        return 0;
    }
    if (!o.command.empty()) return RunTool(o, std::cout, std::cerr);

    std::vector<ScriptLine> script;
    if (!o.scriptPath.empty()) {
        std::string text, readError;
        if (!ReadScriptFile(o.scriptPath, text, readError)) {
            std::cerr << "mergefront: " << readError << "\n";
            return 2;
        }
        ScriptParse sp = ParseScript(text, o.scriptPath);
        if (!sp.error.empty()) {
            std::cerr << "mergefront: " << sp.error << "\n";
            return 2;
        }
        script = std::move(sp.lines);
    }

    // A recording plays offline, from a clock that starts at a known second: a replay meets no
    // network of its own pace and no other hour of the day.
    std::unique_ptr<ScriptRecorder> recorder;
    if (!o.recordPath.empty()) {
        o.offline = true;
        if (o.now.empty()) o.now = SystemClock().UtcNow().ToIso8601();
        std::string recordError;
        recorder = ScriptRecorder::Open(o.recordPath, RecordingHeader(o), recordError);
        if (!recorder) {
            std::cerr << "mergefront: " << recordError << "\n";
            return 2;
        }
        // Before the game opens it: even its set-up may write to the save.
        const std::string keep = RecordedSaveFolder(o.recordPath);
        std::string copyError;
        if (!CopySaveFolder(o.saveDir.empty() ? DefaultSaveDir() : o.saveDir, keep, copyError))
            std::cerr << "mergefront: --record: the save folder could not be kept in " << keep << " ("
                      << copyError << "); a replay needs a copy of it as it is now\n";
    }

    std::string err;
    if (!platform::Init(o.headless, &err)) {
        std::cerr << "mergefront: SDL: " << err << "\n";
        return 1;
    }
    // A window opens before the game sets up: meanwhile its atlas pages decode and the audio
    // device opens, on worker threads, and the game finds them ready.
    std::unique_ptr<DecodedPages> pages;
    std::unique_ptr<Renderer> renderer;
    if (!o.headless) {
        if (Atlas::Main().empty()) Atlas::Main().Load(AssetDir() + "/atlas");
        pages = std::make_unique<DecodedPages>(Atlas::Main(), HalfSizePages);
        AudioManager::OpenDeviceEarly();
        renderer = OpenWindow(*pages);
        if (!renderer) {
            pages.reset();
            platform::Shutdown();
            return 1;
        }
    }
    int rc = 0;
    {
        Session session(o, MakeGameScene(o), MakeMenuScene(o));
        if (!session.ok()) {
            std::cerr << "mergefront: " << session.error() << "\n";
            platform::Shutdown();
            return 2;
        }
        session.SetScript(std::move(script));
        session.Record(std::move(recorder));
        rc = o.headless ? RunHeadless(session) : RunWindowed(session, started, renderer.get());
        if (!o.screenshotPath.empty()) {
            std::string shotErr;
            if (!session.Screenshot(o.screenshotPath, &shotErr)) {
                std::cerr << "mergefront: --screenshot: " << shotErr << "\n";
                rc = rc ? rc : 1;
            }
        }
        if (!o.dumpStatePath.empty() && !WriteSnapshot(session, o.dumpStatePath)) rc = rc ? rc : 1;
        session.Quit();
        session.LeaveAudioToExit(); // everything has saved: the exit need not wait for the device
        // Said at the end as well as on the screen: a run whose progress was lost must not look fine.
        if (const int failed = session.store().failedSaves(); failed > 0) {
            std::cerr << "mergefront: " << failed << " save" << (failed == 1 ? "" : "s")
                      << " failed; the progress of this run was not kept (see mergefront.log)\n";
            rc = rc ? rc : 3;
        }
        if (const ScriptRecorder* r = session.recorder(); r && r->failed()) {
            std::cerr << "mergefront: --record: " << r->path()
                      << " could not be written to the end (see mergefront.log)\n";
            rc = rc ? rc : 1;
        }
        // Known only when its time came; the run has stopped there and quit as usual.
        if (const ScriptPlayer* player = session.script(); player && player->failure()) {
            std::cerr << "mergefront: " << o.scriptPath << ":" << player->failure()->lineNumber << ": "
                      << player->failure()->why << "\n";
            rc = 2;
        }
    }
    renderer.reset();
    pages.reset();
    CloseLogFile();
    platform::Shutdown();
    return rc;
}
} // namespace mf
