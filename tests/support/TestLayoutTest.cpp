// Where a test file sits says what it tests, as the README's tree tells a newcomer: a test of the
// classes of src/<folder>/ in tests/<folder>/, the played game in scenario/, the build-time
// tools' output in tools/. A file that lands in the wrong folder fails here, naming itself.
#include "support/TextFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
const fs::path Source = MF_SOURCE_DIR;

std::vector<fs::path> TestFilesUnder(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file() && e.path().extension() == ".cpp") files.push_back(e.path());
    return files;
}

bool IncludesFrom(const std::string& text, const std::string& srcFolder) {
    return text.find("#include \"" + srcFolder + "/") != std::string::npos;
}
} // namespace

TEST(TestLayout, EveryUnitTestSitsInTheFolderOfTheClassesItTests) {
    int checked = 0;
    for (const fs::directory_entry& folder : fs::directory_iterator(Source / "tests")) {
        const std::string name = folder.path().filename().string();
        if (!folder.is_directory() || !fs::is_directory(Source / "src" / name)) continue;
        for (const fs::path& file : TestFilesUnder(folder.path())) {
            const std::string text = mf::test::ReadFile(file);
            // The app's tests may drive the game binary itself instead of its classes.
            const bool ok =
                IncludesFrom(text, name) || (name == "app" && text.find("MF_BINARY") != std::string::npos);
            EXPECT_TRUE(ok) << fs::relative(file, Source).string() << " includes nothing of src/" << name
                            << "/";
            ++checked;
        }
    }
    EXPECT_GT(checked, 40) << "the unit tests were not found under " << Source / "tests";
}

TEST(TestLayout, ScenariosPlayTheGameAndToolTestsOnlyReadWhatTheToolsMade) {
    for (const fs::path& file : TestFilesUnder(Source / "tests" / "scenario")) {
        const std::string text = mf::test::ReadFile(file);
        bool plays = text.find("MF_BINARY") != std::string::npos;
        for (const char* fixture :
             {"Session", "support/GameFixture.h", "support/NetworkGame.h", "bench/FullFight.h"})
            plays = plays || text.find(fixture) != std::string::npos;
        EXPECT_TRUE(plays) << fs::relative(file, Source).string() << " plays no game";
    }
    for (const fs::path& file : TestFilesUnder(Source / "tests" / "tools")) {
        const std::string text = mf::test::ReadFile(file);
        for (const fs::directory_entry& src : fs::directory_iterator(Source / "src"))
            EXPECT_FALSE(src.is_directory() && IncludesFrom(text, src.path().filename().string()))
                << fs::relative(file, Source).string() << " tests src/" << src.path().filename().string()
                << "/, not a tool";
    }
}
