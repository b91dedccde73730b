// Start and quit of the whole game as a player meets them: the game binary beside this program
// is spawned, plays one frame's worth (--seconds 0.01) and quits the normal way (everything
// saves), and the wall time from the spawn to its exit is measured. Headless, and in a window
// when a display is there (run under Xvfb: `Xvfb :71 -screen 0 1280x1024x24 &`, DISPLAY=:71),
// where the game's log line of its first frame on the screen gives the time to the first frame.
// The save folder is made by a first run before the timing, as a returning player has one.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {
namespace fs = std::filesystem;

double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::string GameBinary() {
    return (fs::read_symlink("/proc/self/exe").parent_path() / "mergefront").string();
}

// Runs the game to its exit with its output thrown away; the exit code (-1: it did not start).
int RunGame(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    std::string binary = GameBinary();
    argv.push_back(binary.data());
    std::vector<std::string> copy = args;
    for (std::string& a : copy)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The clock reading of the last "First frame on the screen" line in the folder's log.
double FirstFrameClock(const std::string& dir) {
    std::ifstream in(dir + "/mergefront.log");
    std::string line;
    double at = 0;
    const std::string marker = "(clock ";
    while (std::getline(in, line))
        if (line.find("First frame on the screen") != std::string::npos) {
            const size_t p = line.find(marker);
            if (p != std::string::npos) at = std::strtod(line.c_str() + p + marker.size(), nullptr);
        }
    return at;
}

class SaveFolder {
  public:
    SaveFolder() {
        std::string pattern = (fs::temp_directory_path() / "mf_start_XXXXXX").string();
        path = mkdtemp(pattern.data()) ? pattern : "/tmp/mf_start";
    }
    ~SaveFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::string path;
};

void StartAndQuit(benchmark::State& state, bool window, bool offline) {
    if (window && !std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY: run under Xvfb");
        return;
    }
    SaveFolder dir;
    std::vector<std::string> args = {"--scene", "game", "--seconds", "0.01", "--save-dir", dir.path};
    if (!window) args.insert(args.begin(), "--headless");
    if (offline) args.emplace_back("--offline");
    if (RunGame(args) != 0) {
        state.SkipWithError("the game did not run to a clean exit");
        return;
    }
    double firstFrame = 0, afterFirst = 0;
    bool seen = true;
    for (auto _ : state) {
        const double t0 = Now();
        const int rc = RunGame(args);
        const double t1 = Now();
        if (rc != 0) {
            state.SkipWithError("the game did not run to a clean exit");
            return;
        }
        if (window) {
            const double shown = FirstFrameClock(dir.path);
            if (shown < t0 || shown > t1) {
                seen = false; // a game that does not log its first frame
                continue;
            }
            firstFrame += shown - t0;
            afterFirst += t1 - shown;
        }
    }
    if (window && seen) {
        const double runs = double(state.iterations());
        state.counters["first_frame_ms"] = firstFrame / runs * 1e3;
        state.counters["after_first_frame_ms"] = afterFirst / runs * 1e3;
    }
}
} // namespace

static void BM_HeadlessStartQuit(benchmark::State& state) {
    StartAndQuit(state, false, false);
}
BENCHMARK(BM_HeadlessStartQuit)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

static void BM_HeadlessStartQuitOffline(benchmark::State& state) {
    StartAndQuit(state, false, true);
}
BENCHMARK(BM_HeadlessStartQuitOffline)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

static void BM_WindowStartQuit(benchmark::State& state) {
    StartAndQuit(state, true, false);
}
BENCHMARK(BM_WindowStartQuit)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

BENCHMARK_MAIN();
