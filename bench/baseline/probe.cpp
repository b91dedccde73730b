// The measuring half of `make bench` (scripts/bench.sh prints the table): each mode plays the
// game's figure and its baseline of the bare stack interleaved, in rounds, and prints one line a
// figure, tab separated: figure, game, baseline, ratio, goal. A round's mean is one pair; the
// figures are the medians over the rounds, a p99 is over every frame of every round.
//
//   frames  the full-fight, bombing and wave frames (FullFight.h) against Box2D alone stepping
//           the game's own world (b2World::Step alone, nothing of the game's update around it,
//           after every 10th frame of rounds not timed), as many steps as the game's frame takes
//           (its fixed step against the 0.01 s frame)
//   speed   an hour of the realistic fight and of the quiet game (FullFight.h): game seconds per
//           wall second
//   draw    the full fight in a 1080 x 1920 window: the game's Renderer::Draw and present against
//           the same frame's draw list replayed with plain SDL calls (DrawCapture.h), on the same
//           renderer with the same textures; needs a display
//   start   the game's headless start to exit and resident peak against an empty main linked
//           like the game and `mergefront --version`; with a display also the first window
//           frame and the window's resident peak against a bare window (bare_window.cpp)
#include "../FullFight.h"
#include "DrawCapture.h"
#include "defence/RescueCall.h"
#include "platform/Platform.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Atlas.h"
#include "platform/render/Renderer.h"

#include <box2d/box2d.h>
#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

using namespace mf;
namespace fs = std::filesystem;

namespace {
int roundCount = 7;

double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double Mean(const std::vector<double>& v) {
    double s = 0;
    for (double x : v)
        s += x;
    return v.empty() ? 0 : s / double(v.size());
}

double Quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(q * double(v.size())))];
}

double Median(const std::vector<double>& v) {
    return Quantile(v, 0.5);
}

// One line of the table. A baseline of 0 has no ratio.
void Row(const std::string& figure, const std::string& game, double gameValue, const std::string& baseline,
         double baselineValue, const std::string& goal) {
    char ratio[32] = "-";
    if (baselineValue > 0) std::snprintf(ratio, sizeof ratio, "%.2f", gameValue / baselineValue);
    std::printf("%s\t%s\t%s\t%s\t%s\n", figure.c_str(), game.c_str(), baseline.c_str(), ratio, goal.c_str());
    std::fflush(stdout);
}

std::string Us(double seconds) {
    char b[32];
    std::snprintf(b, sizeof b, "%.0f us", seconds * 1e6);
    return b;
}

std::string Ms(double seconds, int decimals = 2) {
    char b[32];
    std::snprintf(b, sizeof b, "%.*f ms", decimals, seconds * 1e3);
    return b;
}

std::string MiB(double mib) {
    char b[32];
    std::snprintf(b, sizeof b, "%.1f MiB", mib);
    return b;
}

std::string Text(const char* format, double a, double b = 0) {
    char t[96];
    std::snprintf(t, sizeof t, format, a, b);
    return t;
}

// ---- frames ----

// Game frames (whole Session::Frame, the solver's steps inside) against bare b2World::Step calls
// on the game's own world, interleaved round by round. `before` runs ahead of every frame (the
// bench's own hand: the street kept full, a bombing or a wave sent) and is not timed.
void FrameAgainstBox2D(const std::string& name, bench::Fight& f, const std::function<void()>& before,
                       const std::string& meanGoal, const std::string& p99Goal) {
    Scene& scene = f.session->scene();
    PhysicsWorld& physics = PhysicsWorld::Of(scene);
    b2World& world = physics.Box2DWorld();
    const float step = scene.time.fixedDeltaTime;
    const double stepsPerFrame = 0.01 / double(step);
    // Each round plays the game's frames untouched and timed, then as many frames again with a
    // bare step after every 10th: the world is sampled all through the fight's cycle (a
    // bombing's pile of bodies grows and goes), and the game's own update keeps it the game's
    // world (a few steps in a row without it and corpses the game would switch off stay, bombs'
    // pieces fly on). The extra steps move the fight on a little, so those frames are not timed.
    constexpr int Frames = 500, StepEvery = 10;
    std::vector<double> frames, steps, frameMeans, stepMeans, solverMeans;
    int most = 0, fromWave = 0;
    double bodies = 0;
    for (int round = 0; round < roundCount; ++round) {
        std::vector<double> own, bare;
        double solver = 0;
        for (int i = 0; i < Frames; ++i) {
            before();
            const double solver0 = physics.SecondsStepping();
            const double t0 = Now();
            f.session->Frame(0.01);
            own.push_back(Now() - t0);
            solver += physics.SecondsStepping() - solver0;
            most = std::max(most, ZombieSpawner::Instance->CountLiveZombies());
            fromWave = std::max(fromWave, bench::WaveZombiesAlive());
        }
        for (int i = 0; i < Frames; ++i) {
            before();
            f.session->Frame(0.01);
            if (i % StepEvery == StepEvery - 1) {
                const double s0 = Now();
                world.Step(step, physics.velocityIterations, physics.positionIterations);
                // The fallen zombies' world steps beside the main one, as in the game's step.
                if (b2World* apart = physics.ApartBox2DWorld())
                    apart->Step(step, physics.velocityIterations, physics.positionIterations);
                bare.push_back(Now() - s0);
                bodies += double(world.GetBodyCount());
                if (const b2World* apart = physics.ApartBox2DWorld()) bodies += double(apart->GetBodyCount());
            }
        }
        solverMeans.push_back(solver / Frames);
        frames.insert(frames.end(), own.begin(), own.end());
        steps.insert(steps.end(), bare.begin(), bare.end());
        frameMeans.push_back(Mean(own));
        stepMeans.push_back(Mean(bare) * stepsPerFrame);
    }
    bodies /= double(std::max<size_t>(1, steps.size()));
    std::fprintf(
        stderr,
        "note: %s: the solver inside the game's frames (bodies synced in and out too): %.0f us a frame\n",
        name.c_str(), Median(solverMeans) * 1e6);
    const double mean = Median(frameMeans), bare = Median(stepMeans);
    // The slowest frames are those that step: as many bare steps as the most a frame takes.
    const double worstSteps = std::ceil(stepsPerFrame - 1e-6);
    Row(name + " frame, mean (" + std::to_string(most) + " zombies at peak, " + std::to_string(fromWave) +
            " of a wave; " + std::to_string(int(bodies)) + " bodies)",
        Us(mean), mean, "Box2D step: " + Us(bare), bare, meanGoal);
    Row(name + " frame, p99", Ms(Quantile(frames, 0.99)), Quantile(frames, 0.99),
        "Box2D step: " + Ms(Quantile(steps, 0.99) * worstSteps), Quantile(steps, 0.99) * worstSteps, p99Goal);
}

int Frames() {
    {
        bench::Fight f;
        FrameAgainstBox2D(
            "full fight", f, [&f] { f.TopUp(); }, "<= 60 us, ratio <= 1.3", "<= 0.4 ms");
    }
    {
        bench::Fight f;
        RescueCall& sos = *RescueCall::Instance;
        FrameAgainstBox2D(
            "bombing", f,
            [&f, &sos] {
                f.TopUp();
                if (!sos.BombingRuns()) sos.StartRoutine(sos.HelicopterBombing([] {}));
            },
            "<= 200 us, ratio <= 1.3", "<= 1 ms");
    }
    {
        bench::Fight f;
        // The frames are measured once the wave is in the street.
        if (!f.BringWave()) Row("wave frame", "no wave came in a minute", 0, "-", 0, "-");
        FrameAgainstBox2D(
            "wave", f,
            [&f] {
                f.TopUp();
                f.SendWave();
            },
            "<= 60 us, ratio <= 1.3", "<= 0.4 ms"); // the reachable peak has a wave in it too
    }
    return 0;
}

// ---- speed ----

int Speed() {
    for (bool fight : {true, false}) {
        bench::RealisticGame g(fight);
        const double t0 = Now();
        g.Play(bench::RealisticGame::HourSeconds);
        const double rate = bench::RealisticGame::HourSeconds / (Now() - t0);
        const FightStats& s = ZombieSpawner::Instance->stats;
        if (fight)
            Row(Text("realistic fight, an hour (%.0f kills, %.0f waves", double(s.kills),
                     double(s.wavesWon + s.wavesLost)) +
                    Text(", %.0f s held by %.0f videos)", g.secondsPaused, g.videosClosed),
                Text("%.0f game s / s", rate), rate, "-", 0, ">= 1000 game s / s");
        else
            Row("quiet game, an hour", Text("%.0f game s / s", rate), rate, "-", 0, ">= 5000 game s / s");
    }
    return 0;
}

// ---- draw ----

int Draw() {
    std::string err;
    if (!std::getenv("DISPLAY") || !platform::Init(false, &err)) {
        Row("drawn frame 1080 x 1920", "no display", 0, "-", 0, "-");
        return 0;
    }
    {
        bench::Fight f;
        auto r = Renderer::CreateWindowed("Mergefront bench", 1080, 1920, &err);
        if (!r) {
            Row("drawn frame 1080 x 1920", "no window: " + err, 0, "-", 0, "-");
            return 0;
        }
        r->LoadTextures(Atlas::Main(), nullptr);
        Scene* scene = &f.session->scene();
        auto frame = [&] {
            f.TopUp();
            platform::Pump(scene->input, r.get());
            f.session->Frame(0.01);
        };
        for (int i = 0; i < 5; ++i) { // the text textures are made, the lists grow
            frame();
            r->Draw(*scene);
            r->Present();
        }
        {
            // The picture both sides draw, checked once: the game's frame and the replayed list
            // must be the same pixels (kept in MF_BENCH_SHOTS to look at, when it names a folder).
            const char* keep = std::getenv("MF_BENCH_SHOTS");
            bench::BenchSaveFolder scratch;
            const std::string shots = keep ? std::string(keep) : scratch.path;
            frame();
            bench::BeginCapture();
            r->Draw(*scene);
            bench::EndCapture();
            r->SaveScreenshot(shots + "/fight_game.png", nullptr);
            r->Present();
            bench::ReplayCapture();
            r->SaveScreenshot(shots + "/fight_replayed.png", nullptr);
            bench::PresentCaptureTarget();
            auto bytes = [](const std::string& path) {
                std::ifstream in(path, std::ios::binary);
                return std::string(std::istreambuf_iterator<char>(in), {});
            };
            const std::string game = bytes(shots + "/fight_game.png");
            const bool same = !game.empty() && game == bytes(shots + "/fight_replayed.png");
            std::fprintf(stderr, "note: the replayed draw list %s\n",
                         same ? "draws the game's full-fight frame pixel for pixel"
                              : "does NOT draw the game's picture: the drawing baseline is off");
        }
        constexpr int Frames = 12;
        std::vector<double> drawMeans, queueMeans, drawnMeans, replayedMeans, poseMeans;
        size_t draws = 0, skipped = 0;
        for (int round = 0; round < roundCount; ++round) {
            std::vector<double> draw, queue, drawn, replayed, pose;
            for (int i = 0; i < Frames; ++i) {
                frame(); // the game's own frame, as it is
                // The skeletons' poses are put off until a picture is wanted: game work that
                // Renderer::Draw would otherwise start with. It is timed on its own, so the
                // drawing figure is the drawing.
                const double tp = Now();
                scene->ReadyForDrawing();
                pose.push_back(Now() - tp);
                const double t0 = Now();
                r->Draw(*scene);
                const double t1 = Now();
                r->Present();
                const double t2 = Now();
                draw.push_back(t1 - t0);
                drawn.push_back(t2 - t0);
                frame(); // a frame noted down, then drawn again by plain SDL calls
                bench::BeginCapture();
                r->Draw(*scene);
                bench::EndCapture();
                r->Present();
                const double t3 = Now();
                bench::ReplayCapture();
                const double t4 = Now();
                bench::PresentCaptureTarget();
                const double t5 = Now();
                queue.push_back(t4 - t3);
                replayed.push_back(t5 - t3);
                draws = bench::CapturedDraws();
                skipped = std::max(skipped, bench::ReplaySkipped());
            }
            drawMeans.push_back(Mean(draw));
            queueMeans.push_back(Mean(queue));
            drawnMeans.push_back(Mean(drawn));
            replayedMeans.push_back(Mean(replayed));
            poseMeans.push_back(Mean(pose));
        }
        const std::string driver = r->DriverName();
        const double drawn = Median(drawnMeans), replayed = Median(replayedMeans);
        Row("drawn frame 1080 x 1920, " + driver + " (" + std::to_string(draws) + " draws" +
                (skipped ? ", " + std::to_string(skipped) + " gone" : std::string()) + ")",
            Ms(drawn), drawn, "SDL drawing the list: " + Ms(replayed), replayed, "ratio <= 1.05");
        const double draw = Median(drawMeans), queue = Median(queueMeans);
        Row("Renderer::Draw at full fight", Ms(draw), draw, "SDL queuing the list: " + Ms(queue), queue,
            "<= 0.3 ms, ratio <= 5");
        std::fprintf(stderr,
                     "note: posing the skeletons for the picture, before Renderer::Draw: %s a frame\n",
                     Ms(Median(poseMeans)).c_str());
    }
    platform::Shutdown();
    return 0;
}

// ---- start ----

struct Run {
    double started = 0; // the clock at the spawn
    double seconds = 0;
    double peakMiB = 0;
    int status = -1;
};

// Runs a program to its exit, its output thrown away: the wall time from the spawn to the exit
// and the resident peak the kernel kept for it.
Run Spawn(const std::string& binary, std::vector<std::string> args) {
    std::vector<char*> argv{const_cast<char*>(binary.c_str())};
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    Run run;
    pid_t pid = 0;
    const double t0 = Now();
    run.started = t0;
    const int spawned = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return run;
    int status = 0;
    rusage use{};
    wait4(pid, &status, 0, &use);
    run.seconds = Now() - t0;
    run.peakMiB = double(use.ru_maxrss) / 1024.0;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.seconds = run.status == 0 ? run.seconds : 0;
    return run;
}

// The clock reading of the last "First frame on the screen" line in the folder's log.
double FirstFrameClock(const std::string& dir) {
    std::ifstream in(dir + "/mergefront.log");
    std::string line;
    double at = 0;
    const std::string marker = "(clock ";
    while (std::getline(in, line))
        if (line.find("First frame on the screen") != std::string::npos)
            if (const size_t p = line.find(marker); p != std::string::npos)
                at = std::strtod(line.c_str() + p + marker.size(), nullptr);
    return at;
}

double ReadClock(const std::string& path) {
    std::ifstream in(path);
    double at = 0;
    in >> at;
    return at;
}

int Start() {
    const fs::path here = fs::read_symlink("/proc/self/exe").parent_path();
    const std::string game = (here / "mergefront").string();
    const std::string empty = (here / "mf_bench_empty").string();
    const std::string bare = (here / "mf_bench_bare_window").string();
    bench::BenchSaveFolder dir;
    bench::WriteReturningPlayer(dir.path);
    const std::vector<std::string> headless = {"--headless", "--scene", "game",       "--offline",
                                               "--seconds",  "0.01",    "--save-dir", dir.path};
    if (Spawn(game, headless).status != 0) { // the save folder as a returning player has it
        Row("headless start to exit", "the game did not run to a clean exit", 0, "-", 0, "-");
        return 0;
    }
    std::vector<double> gameTime, emptyTime, versionTime, gamePeak, emptyPeak;
    for (int round = 0; round < roundCount + 2; ++round) {
        const Run g = Spawn(game, headless), e = Spawn(empty, {}), v = Spawn(game, {"--version"});
        gameTime.push_back(g.seconds);
        emptyTime.push_back(e.seconds);
        versionTime.push_back(v.seconds);
        gamePeak.push_back(g.peakMiB);
        emptyPeak.push_back(e.peakMiB);
    }
    const double g = Median(gameTime), e = Median(emptyTime), v = Median(versionTime);
    Row("headless start to exit", Ms(g, 1), g, "empty main, same libraries: " + Ms(e, 1), e, "-");
    Row("headless start to exit", Ms(g, 1), g, "mergefront --version: " + Ms(v, 1), v, "<= 60 ms");
    Row("resident, headless", MiB(Median(gamePeak)), Median(gamePeak),
        "empty main, same libraries: " + MiB(Median(emptyPeak)), Median(emptyPeak), "<= 30 MiB");

    if (!std::getenv("DISPLAY")) {
        Row("first window frame", "no display", 0, "-", 0, "-");
        return 0;
    }
    Atlas& atlas = Atlas::Main();
    if (atlas.empty()) atlas.Load(std::string(MF_ASSET_DIR) + "/atlas");
    // The bare window holds the pages the game's window holds: the half-size ones where the atlas
    // has them (the game's 540-wide window draws from those), else the full ones.
    const bool half = !atlas.halfPages().empty();
    std::vector<std::string> pages = {"pages"};
    for (const std::string& p : half ? atlas.halfPages() : atlas.pages())
        pages.push_back(atlas.dir() + "/" + p);
    const std::vector<std::string> window = {"--scene", "game",       "--offline", "--seconds",
                                             "0.01",    "--save-dir", dir.path};
    const std::string stamp = dir.path + "/bare_window_clock";
    std::vector<double> gameFirst, bareFirst, gameWindowPeak, barePeak;
    for (int round = 0; round < roundCount; ++round) {
        const Run g = Spawn(game, window);
        const double shown = FirstFrameClock(dir.path);
        if (g.status == 0 && shown > g.started) gameFirst.push_back(shown - g.started);
        gameWindowPeak.push_back(g.peakMiB);
        const Run b = Spawn(bare, {"present", stamp});
        if (b.status == 0) bareFirst.push_back(ReadClock(stamp) - b.started);
        barePeak.push_back(Spawn(bare, pages).peakMiB);
    }
    if (gameFirst.empty() || bareFirst.empty()) {
        Row("first window frame", gameFirst.empty() ? "the game logged no first frame" : "-", 0,
            bareFirst.empty() ? "the bare window did not present" : "-", 0, "<= 250 ms");
        return 0;
    }
    const double gf = Median(gameFirst), bf = Median(bareFirst);
    Row("first window frame", Ms(gf, 0), gf, "bare window, GL renderer, a present: " + Ms(bf, 0), bf,
        "<= 250 ms");
    Row("resident, window", MiB(Median(gameWindowPeak)), Median(gameWindowPeak),
        "bare GL window with the same " + std::to_string(pages.size() - 1) + (half ? " half" : "") +
            " pages: " + MiB(Median(barePeak)),
        Median(barePeak), "ratio <= 1.05");
    return 0;
}
} // namespace

int main(int argc, char** argv) {
    if (const char* rounds = std::getenv("MF_BENCH_ROUNDS")) roundCount = std::max(1, std::atoi(rounds));
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "frames") return Frames();
    if (mode == "speed") return Speed();
    if (mode == "draw") return Draw();
    if (mode == "start") return Start();
    std::fprintf(stderr, "usage: %s frames|speed|draw|start (scripts/bench.sh prints the table)\n", argv[0]);
    return 2;
}
