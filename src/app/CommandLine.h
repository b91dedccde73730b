#pragma once
// The command line of mergefront: options of a run, or a tool subcommand with its words.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mf {
struct Options {
    bool headless = false;
    std::optional<double> seconds;
    uint64_t seed = 1;
    bool seedGiven = false;
    std::string saveDir; // empty: the default save folder
    std::string scriptPath;
    // A window run writes what the player does there as a script (see app/Recorder.h).
    std::string recordPath;
    std::string dumpStatePath; // "-" for standard output
    std::string screenshotPath;
    std::string now; // UTC ISO-8601, empty for the machine's clock
    bool dev = false;
    // The scene the run starts in: "menu" (the main menu, as the game opens) or "game".
    std::string scene = "menu";
    // The network clock's settings for this run (empty: data/services.json's); tests point them at
    // a server of their own. Offline: every request fails at once, as with no connection.
    std::string timeServer;
    std::string probeUrl;
    std::string probeMarker;
    bool offline = false;
    // --help or --version: print the usage or the version and exit 0; nothing else runs.
    bool help = false;
    bool version = false;
    // A subcommand (save, notifications, sounds, art-sheet) and the words after it.
    std::string command;
    std::vector<std::string> commandArgs;
};

struct ParseResult {
    Options options;
    std::string error; // empty on success
};

// Options are read left to right: --help and --version end the reading where they stand, so an
// error before them still counts, and a value that only looks like them (--script --help) is a value.
ParseResult ParseCommandLine(const std::vector<std::string>& args);
// The usage block of docs/cli.md's "Usage" section, line for line.
std::string UsageText();
// "mergefront <version>", the version being the project's in CMakeLists.txt.
std::string VersionText();
} // namespace mf
