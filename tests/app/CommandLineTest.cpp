#include "app/CommandLine.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

using mf::test::ReadFile;
using mf::test::TempFolder;
using mf::test::WriteFile;
namespace fs = std::filesystem;

namespace {
struct ProgramRun {
    int code;
    std::string out, err;
};

// The real binary, so that the exit code and the stream each text goes to are the ones a shell sees.
ProgramRun RunMergefront(const std::string& args, const TempFolder& folder) {
    const fs::path out = folder / "out.txt", err = folder / "err.txt";
    const std::string cmd = std::string(MF_BINARY) + " " + args + " >" + out.string() + " 2>" + err.string();
    const int status = std::system(cmd.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(out), ReadFile(err)};
}

// The indented block that opens docs/cli.md's "Usage" section, without its indent.
std::string DocumentedUsage() {
    std::ifstream in(std::string(MF_SOURCE_DIR) + "/docs/cli.md");
    std::string line, block;
    bool inSection = false;
    while (std::getline(in, line)) {
        if (line.rfind("## ", 0) == 0) inSection = line == "## Usage";
        if (!inSection) continue;
        if (line.rfind("    ", 0) == 0)
            block += line.substr(4) + "\n";
        else if (!block.empty())
            break;
    }
    return block;
}
} // namespace

TEST(CommandLine, UsageIsTheOneInTheCommandLineDoc) {
    const std::string documented = DocumentedUsage();
    ASSERT_FALSE(documented.empty()) << "no indented block under docs/cli.md's \"## Usage\"";
    EXPECT_EQ(mf::UsageText(), documented);
}

TEST(CommandLine, VersionIsTheProjectVersion) {
    EXPECT_EQ(mf::VersionText(), std::string("mergefront ") + MF_VERSION);
    // MAJOR.MINOR.PATCH, each a number.
    std::istringstream parts(MF_VERSION);
    int numbers = 0;
    for (std::string part; std::getline(parts, part, '.'); ++numbers)
        EXPECT_TRUE(!part.empty() && part.find_first_not_of("0123456789") == std::string::npos) << MF_VERSION;
    EXPECT_EQ(numbers, 3) << MF_VERSION;
}

TEST(CommandLine, HelpAndVersionPrintToStandardOutputAndExit0) {
    const std::string usage = mf::UsageText();
    const std::string version = mf::VersionText() + "\n";
    struct Case {
        std::string args;
        int code;
        std::string out;    // exactly
        std::string errHas; // empty: nothing on standard error
    };
    const Case cases[] = {
        {"--help", 0, usage, ""},
        {"--version", 0, version, ""},
        // Whatever comes before it is read, but nothing runs: the save folder stays empty.
        {"--save-dir SAVE --headless --seconds 5 --dev --help", 0, usage, ""},
        {"--headless --version", 0, version, ""},
        {"save get Coin --help", 0, usage, ""},
        {"notifications --version", 0, version, ""},
        // Nothing after it is read, so a wrong option there is no error.
        {"--help --warp 9", 0, usage, ""},
        // An error before it still stops the line, on standard error with code 2.
        {"--warp 9 --help", 2, "", "unknown option '--warp'"},
        // A value that only looks like the option is a value.
        {"--seconds --version", 2, "", "--seconds: '--version' is not a number"},
        {"frobnicate --help", 2, "", "unknown command 'frobnicate'"},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        fs::create_directory(folder / "save");
        std::string args = c.args;
        if (const auto at = args.find("SAVE"); at != std::string::npos)
            args.replace(at, 4, (folder / "save").string());
        const ProgramRun r = RunMergefront(args, folder);
        EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.err;
        EXPECT_EQ(r.out, c.out) << c.args;
        if (c.errHas.empty())
            EXPECT_EQ(r.err, "") << c.args;
        else
            EXPECT_NE(r.err.find(c.errHas), std::string::npos) << c.args << ": " << r.err;
        EXPECT_TRUE(fs::is_empty(folder / "save")) << c.args;
    }
}
