#include "app/Application.h"

#include "app/CommandLine.h"
#include "app/GameScene.h"
#include "app/Script.h"
#include "app/Session.h"
#include "app/Tools.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/render/Atlas.h"
#include "platform/render/Renderer.h"
#include "platform/storage/Paths.h"
#include "platform/storage/SaveStore.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <iostream>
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

int RunWindowed(Session& session, double started, DecodedPages& pages) {
    std::string err;
    auto renderer = Renderer::CreateWindowed("Mergefront", 540, 960, &err);
    if (!renderer) {
        std::cerr << "mergefront: cannot open a window (" << err << ")\n"
                  << "play headless with: mergefront --headless --seconds 60 --screenshot shot.png\n";
        return 1;
    }
    renderer->LoadTextures(Atlas::Main(), pages, nullptr);
    double last = platform::NowSeconds();
    bool shown = false;
    // The scene is asked for at every use: Play and the way back to the menu put another in its
    // place at the end of a frame, so a reference is never held across session.Frame.
    while (!session.scene().quitRequested()) {
        const double frameStart = platform::NowSeconds();
        const PlatformEvents ev = platform::Pump(session.scene().input, renderer.get());
        if (ev.quit) break;
        if (ev.background) session.SendToBackground();
        if (ev.foreground) session.BringToForeground();
        platform::SetScreenAwake(session.scene().keepScreenAwake);
        const double now = platform::NowSeconds();
        const double dt = std::min(0.1, now - last);
        last = now;
        session.Frame(dt);
        renderer->Draw(session.scene());
        renderer->Present();
        if (!shown) {
            // The start as a player sees it; bench/start_bench reads the clock reading.
            shown = true;
            const double at = platform::NowSeconds();
            LogInfo("First frame on the screen {:.1f} ms after the start (clock {:.6f} s)",
                    (at - started) * 1000.0, at);
        }
        if (session.options().seconds && session.runSeconds() >= *session.options().seconds) break;
        if (session.scriptFailed()) break;
        const double budget = 1.0 / std::max(1, session.scene().targetFrameRate);
        platform::SleepSeconds(budget - (platform::NowSeconds() - frameStart));
    }
    return 0;
}

int RunHeadless(Session& session) {
    const double seconds = session.options().seconds.value_or(10.0);
    LogInfo("Playing headless for {} s of game time", seconds);
    // As Session::RunSeconds, but a quit signal also ends the run (and then it saves as usual).
    const double end = session.runSeconds() + seconds - 1e-6;
    while (session.runSeconds() < end && !session.scene().quitRequested() && !platform::QuitSignalled() &&
           !session.scriptFailed())
        session.Frame(0.01);
    if (platform::QuitSignalled()) LogInfo("Asked to stop; quitting the normal way");
    return 0;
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
    const Options& o = parsed.options;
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

    std::string err;
    if (!platform::Init(o.headless, &err)) {
        std::cerr << "mergefront: SDL: " << err << "\n";
        return 1;
    }
    // A window's atlas pages decode on worker threads while the game sets up and the window opens.
    std::unique_ptr<DecodedPages> pages;
    if (!o.headless) {
        if (Atlas::Main().empty()) Atlas::Main().Load(AssetDir() + "/atlas");
        pages = std::make_unique<DecodedPages>(Atlas::Main());
    }
    int rc = 0;
    {
        Session session(o, MakeGameScene(o), MakeMenuScene());
        if (!session.ok()) {
            std::cerr << "mergefront: " << session.error() << "\n";
            platform::Shutdown();
            return 2;
        }
        session.SetScript(std::move(script));
        rc = o.headless ? RunHeadless(session) : RunWindowed(session, started, *pages);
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
        // Known only when its time came; the run has stopped there and quit as usual.
        if (const ScriptPlayer* player = session.script(); player && player->failure()) {
            std::cerr << "mergefront: " << o.scriptPath << ":" << player->failure()->lineNumber << ": "
                      << player->failure()->why << "\n";
            rc = 2;
        }
    }
    pages.reset();
    CloseLogFile();
    platform::Shutdown();
    return rc;
}
} // namespace mf
