#pragma once
// A program started by a test, as a player or a script would start it: its own process, standard
// output and error in files, signals sent to it by id. Waits are bounded so that a game that never
// stops fails its test instead of hanging the suite; the bounds are generous, nothing here measures
// speed.
#include "support/TextFiles.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace mf::test {
// Long enough for a sanitizer build on a busy machine; only a hang gets near it.
constexpr double HangLimitSeconds = 120;

// Polls until `done` holds or the limit passes; says which.
inline bool WaitFor(const std::function<bool()>& done, double limitSeconds = HangLimitSeconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

class ChildProcess {
  public:
    // `env` entries NAME=VALUE replace the inherited ones; a bare NAME removes one. Descriptors the
    // caller opened without close-on-exec stay open in the child.
    ChildProcess(const std::vector<std::string>& argv, const std::filesystem::path& out,
                 const std::filesystem::path& err, const std::vector<std::string>& env = {})
        : out_(out), err_(err) {
        std::vector<std::string> environment;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            const std::string name = entry.substr(0, entry.find('='));
            bool replaced = false;
            for (const std::string& change : env)
                replaced = replaced || change.substr(0, change.find('=')) == name;
            if (!replaced) environment.push_back(entry);
        }
        for (const std::string& change : env)
            if (change.find('=') != std::string::npos) environment.push_back(change);

        std::vector<char*> args, envp;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        for (const std::string& e : environment)
            envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // A signal mask or ignored signal of the test runner must not reach the game.
        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        sigset_t none, all;
        sigemptyset(&none);
        sigfillset(&all);
        posix_spawnattr_setsigmask(&attr, &none);
        posix_spawnattr_setsigdefault(&attr, &all);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        const int rc = posix_spawnp(&pid_, args[0], &actions, &attr, args.data(), envp.data());
        posix_spawnattr_destroy(&attr);
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) {
            ADD_FAILURE() << "cannot start " << argv[0] << ": " << std::strerror(rc);
            pid_ = -1;
        }
    }
    ~ChildProcess() {
        if (running()) {
            ::kill(pid_, SIGKILL);
            Wait(HangLimitSeconds);
        }
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    bool running() {
        Reap(false);
        return pid_ > 0 && !status_;
    }
    bool Signal(int sig) { return running() && ::kill(pid_, sig) == 0; }
    // The exit code, or 128 + the signal that ended it; nothing if it still runs after the limit.
    std::optional<int> Wait(double limitSeconds = HangLimitSeconds) {
        if (pid_ <= 0) return std::nullopt;
        WaitFor([this] { return Reap(false); }, limitSeconds);
        return status_;
    }
    std::string out() const { return ReadFile(out_); }
    std::string err() const { return ReadFile(err_); }

  private:
    bool Reap(bool block) {
        if (status_ || pid_ <= 0) return true;
        int raw = 0;
        const pid_t r = ::waitpid(pid_, &raw, block ? 0 : WNOHANG);
        if (r != pid_) return false;
        status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
        return true;
    }

    pid_t pid_ = -1;
    std::optional<int> status_;
    std::filesystem::path out_, err_;
};

// Runs a program to its end; the exit code, or -1 if it hung.
inline int RunToEnd(const std::vector<std::string>& argv, const std::filesystem::path& folder,
                    const std::vector<std::string>& env = {}, std::string* out = nullptr,
                    std::string* err = nullptr) {
    ChildProcess p(argv, folder / "run.out", folder / "run.err", env);
    const std::optional<int> code = p.Wait();
    if (out) *out = p.out();
    if (err) *err = p.err();
    return code.value_or(-1);
}

#ifdef MF_BINARY
// One stored value written with the game's save tool (`save set`), as a player's folder is mended
// by hand; the tool's output goes to `runFolder`, beside the save folder unless a test says.
inline void SetWithSaveTool(const std::filesystem::path& saveDir, const std::string& key, const char* type,
                            const std::string& value, const std::filesystem::path& runFolder = {}) {
    const int code = RunToEnd({MF_BINARY, "save", "set", key, type, value, "--save-dir", saveDir.string()},
                              runFolder.empty() ? saveDir.parent_path() : runFolder);
    if (code != 0) ADD_FAILURE() << "the save tool could not write " << key << " in " << saveDir;
}

// A save folder of a player who has finished the opening tutorial and had the wave lesson,
// written with the save tool.
inline void ReturningPlayerFolder(const std::filesystem::path& saveDir) {
    std::filesystem::create_directories(saveDir);
    SetWithSaveTool(saveDir, "TutorialIsFinished", "bool", "true");
    SetWithSaveTool(saveDir, "StartWaveTutorial", "bool", "false");
}
#endif
} // namespace mf::test
