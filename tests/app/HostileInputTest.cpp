// Command lines and scripts that a mistake, or someone trying to break the game, hands to it. Each
// ends with a clear error that names what was wrong and a non-zero exit, never a hang, a crash or a
// silent success; the few that are fine (a byte-order mark) simply play.
#include "support/ChildProcess.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace mf::test;
namespace fs = std::filesystem;

namespace {
// One row of the table below. The loop calls words to prepare the folder and build the command
// line, runs the program to its end, then checks code and saying and last calls after on the same
// folder.
struct Case {
    const char* name;
    // Lays out what the case needs in the folder and gives the words after the program's name.
    std::function<std::vector<std::string>(const TempFolder&)> words;
    int code;
    std::vector<std::string> saying; // each on stderr
    // What else must hold afterwards, if anything.
    std::function<void(const TempFolder&)> after = {};
};

// A headless run of a moment on the folder's own save, plus the given words.
std::vector<std::string> Headless(const TempFolder& folder, std::vector<std::string> more) {
    // The run is told to stop after half a second of play, so a script line has to be timed below
    // 0.5 to count. The save folder lies inside the case's own folder, where after can look at it.
    std::vector<std::string> words = {"--scene",   "game", "--headless", "--offline",
                                      "--seconds", "0.5",  "--save-dir", (folder / "save").string()};
    words.insert(words.end(), more.begin(), more.end());
    return words;
}

// A script file in the folder, and the run that plays it.
std::vector<std::string> Script(const TempFolder& folder, const std::string& text,
                                std::vector<std::string> more = {}) {
    // The file is written while the words are being built, so it exists before the program starts.
    // A case may still change it after this returns, as the 16 MiB one does.
    WriteFile(folder / "s.txt", text);
    // Goes in front of the extra words as a pair, so that the option and its path stay next to
    // each other.
    more.insert(more.begin(), {"--script", (folder / "s.txt").string()});
    return Headless(folder, more);
}

// Small enough that nothing of a megabyte-long line was echoed.
constexpr size_t ShortError = 2000;

// Drops each line that starts with "[" and keeps the rest, so the checks on wording and length see
// the error message and not the log. A kept line gets a newline even if the last one had none.
std::string StderrWithoutLog(const std::string& err) {
    std::string kept;
    std::stringstream lines(err);
    for (std::string line; std::getline(lines, line);)
        if (!line.starts_with("[")) kept += line + "\n";
    return kept;
}
} // namespace

// Works through a table: each case gets a fresh folder and a run of the real binary, and is judged
// by exit code, by what standard error says and, where given, by what is left on disk.
TEST(HostileInput, EndsWithAnErrorThatNamesIt) {
    // Long enough to be cut when quoted, yet "at 1 " and 1000 letters make 1005 characters, well
    // under the 4096 limit, so the unknown action is what gets reported. The expected quote keeps
    // 5 + 55 = 60 characters before the dots.
    const std::string longWord(1000, 'z');
    const std::vector<Case> cases = {
        {"an endless device as the script",
         [](const TempFolder& f) {
             // This device never reaches an end of file, so a program that tried to read it whole
             // would not come back.
             return Headless(f, {"--script", "/dev/zero"});
         },
         2,
         {"--script", "/dev/zero", "not a regular file"}},
        {"a folder as the script",
         [](const TempFolder& f) {
             fs::create_directories(f / "scripts");
             return Headless(f, {"--script", (f / "scripts").string()});
         },
         2,
         {"--script", "scripts", "not a regular file"}},
        {"a script past 16 MiB",
         [](const TempFolder& f) {
             std::vector<std::string> words = Script(f, "at 0 back\n");
             // Grows the valid script with zero bytes to 16777217, one byte past 16 MiB. This has
             // to follow Script, which writes the file.
             fs::resize_file(f / "s.txt", (16u << 20) + 1);
             return words;
         },
         2,
         {"--script", "s.txt", "larger than 16 MiB"}},
        {"a line past 4 KiB",
         [](const TempFolder& f) {
             // The second line is 12 + 5000 = 5012 bytes. The good line before it shows that the
             // error counts lines from 1 and names the right one.
             return Script(f, "at 0 back\nat 1 button " + std::string(5000, 'B') + "\n");
         },
         2,
         {"s.txt:2:", "longer than 4096 bytes", "'at 1 button BBBB"}},
        {"a bad line of nearly 16 MiB",
         [](const TempFolder& f) {
             // With its 9 leading characters and the newline the file is 16777206 bytes, ten short
             // of 16 MiB, so the line limit has to catch it and not the file limit.
             return Script(f, "at 1 tap " + std::string((16u << 20) - 20, '7') + "\n");
         },
         2,
         {"s.txt:1:", "longer than 4096 bytes"}},
        {"a long bad line is quoted by its start",
         [&](const TempFolder& f) { return Script(f, "at 1 " + longWord + "\n"); },
         2,
         {"s.txt:1: unknown action: 'at 1 " + longWord.substr(0, 55) + "...'"}},
        {"a byte-order mark before the first line",
         [](const TempFolder& f) {
             // The literal is split because a hex escape takes every hex digit that follows:
             // joined up, the "a" of "at" would become part of the last byte.
             return Script(f,
                           "\xEF\xBB\xBF"
                           "at 0.2 button CreateButton\n",
                           {"--dump-state", (f / "d.json").string()});
         },
         0,
         {},
         [](const TempFolder& f) {
             const nlohmann::json state = nlohmann::json::parse(ReadFile(f / "d.json"));
             EXPECT_EQ(state["units"].size(), 1u) << "the first line played";
         }},
        {"a button that no object has",
         [](const TempFolder& f) {
             return Script(f, "at 0.1 back\n# buy\nat 0.2 button CreateButon\nat 0.3 button CreateButton\n",
                           {"--dump-state", (f / "d.json").string()});
         },
         2,
         {"s.txt:3:", "CreateButon"},
         [](const TempFolder& f) {
             // The run stopped at that line, and quit the normal way: dumped, saved.
             const nlohmann::json state = nlohmann::json::parse(ReadFile(f / "d.json"));
             EXPECT_LT(state["time"].get<double>(), 0.3);
             EXPECT_EQ(state["units"].size(), 0u) << "nothing after the bad line played";
             // A second process reads the save back. Exit code 0 means Coin was found there; the
             // case of a save never written gets 1 for the same command.
             EXPECT_EQ(
                 RunToEnd({MF_BINARY, "save", "get", "Coin", "--save-dir", (f / "save").string()}, f.Path()),
                 0);
         }},
        {"reading a save in a folder that is not there",
         [](const TempFolder& f) {
             return std::vector<std::string>{"save", "list", "--save-dir", (f / "no/such/dir").string()};
         },
         2,
         {"--save-dir", "no/such/dir"},
         [](const TempFolder& f) { EXPECT_FALSE(fs::exists(f / "no")) << "reading made the folder"; }},
        {"reading a save that was never written",
         [](const TempFolder& f) {
             // Here the folder exists and only the value is missing, which gives code 1; a folder
             // that does not exist gives 2.
             fs::create_directories(f / "empty");
             return std::vector<std::string>{"save", "get", "Coin", "--save-dir", (f / "empty").string()};
         },
         1,
         {"Coin"},
         [](const TempFolder& f) { EXPECT_TRUE(fs::is_empty(f / "empty")) << "reading made a store"; }},
        {"a screenshot onto a full disk",
         [](const TempFolder& f) {
             // This device can be opened, but every write to it fails for lack of space, so the
             // error shows only if the result of writing is checked.
             return Headless(f, {"--screenshot", "/dev/full"});
         },
         1,
         {"--screenshot", "/dev/full"}},
        {"an art sheet onto a full disk",
         [](const TempFolder&) {
             return std::vector<std::string>{"art-sheet", "/dev/full"};
         },
         1,
         {"art-sheet", "/dev/full"}},
        {"an empty save folder",
         [](const TempFolder&) {
             // Built without Headless, which would add a save folder of its own. The default would
             // lie under "home", where the loop points XDG_DATA_HOME, so that folder must not
             // appear.
             return std::vector<std::string>{"--headless", "--seconds", "0.1", "--save-dir", ""};
         },
         2,
         {"--save-dir"},
         [](const TempFolder& f) { EXPECT_FALSE(fs::exists(f / "home")) << "the default folder was used"; }},
        {"February 30th",
         [](const TempFolder& f) {
             // The text has the right shape and the day is below 32, so only a check against the
             // length of the month refuses it.
             return Headless(f, {"--now", "2026-02-30T08:00:00Z"});
         },
         2,
         {"--now", "2026-02-30T08:00:00Z"}},
        {"the 24th hour",
         [](const TempFolder& f) {
             return Headless(f, {"--now", "2026-12-23T24:00:00Z"});
         },
         2,
         {"--now", "24:00:00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        std::vector<std::string> argv = {MF_BINARY};
        for (const std::string& w : c.words(folder))
            argv.push_back(w);
        std::string out, err;
        // Never the tester's own default save folder.
        const int code =
            RunToEnd(argv, folder.Path(), {"XDG_DATA_HOME=" + (folder / "home").string()}, &out, &err);
        EXPECT_EQ(code, c.code) << err.substr(0, ShortError);
        // Log lines are taken off first, so they can neither supply an expected phrase nor use up
        // the length allowed below.
        const std::string message = StderrWithoutLog(err);
        for (const std::string& s : c.saying)
            EXPECT_NE(message.find(s), std::string::npos) << message.substr(0, ShortError);
        EXPECT_LT(message.size(), ShortError);
        // Most cases leave this empty, and calling an empty std::function throws.
        if (c.after) c.after(folder);
    }
}
