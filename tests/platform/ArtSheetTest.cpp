/*
 * Draws the contact sheet from the built atlas and from broken ones, and checks the picture, the
 * list of drawn names and the error text. The good case reads the real asset folder; whatever is
 * written goes to a folder of the test's own.
 */
#include "platform/render/ArtSheet.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

namespace fs = std::filesystem;

namespace {

const std::string AtlasDir = std::string(MF_ASSET_DIR) + "/atlas";

class ArtSheetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Test name and process id keep tests that run at the same time out of each other's
        // folders.
        dir = fs::temp_directory_path() /
              ("mf_artsheet_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
        // Process ids come round again, so a folder left by an earlier run may still be there.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    static nlohmann::json ReadAtlas() {
        std::ifstream in(AtlasDir + "/atlas.json");
        return nlohmann::json::parse(in);
    }

    fs::path dir;
};

TEST_F(ArtSheetTest, DrawsEverySpriteOfTheBuiltAtlas) {
    const fs::path out = dir / "sheet.png";
    std::string error;
    std::vector<std::string> drawn;
    ASSERT_TRUE(mf::DrawArtSheet(AtlasDir, out.string(), &error, &drawn)) << error;
    EXPECT_TRUE(fs::exists(out));
    EXPECT_GT(fs::file_size(out), 10000u);

    const nlohmann::json sprites = ReadAtlas()["sprites"];
    std::set<std::string> expected;
    for (auto it = sprites.begin(); it != sprites.end(); ++it)
        expected.insert(it.key());
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(std::set<std::string>(drawn.begin(), drawn.end()), expected);
    // The sets above hide repeats; equal counts show that no sprite was drawn twice.
    EXPECT_EQ(drawn.size(), expected.size());
}

TEST_F(ArtSheetTest, MissingAtlasIsAnErrorNamingTheFileAndWritesNothing) {
    const fs::path out = dir / "sheet.png";
    std::string error;
    EXPECT_FALSE(mf::DrawArtSheet((dir / "nowhere").string(), out.string(), &error));
    EXPECT_NE(error.find("atlas.json"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(out));
}

TEST_F(ArtSheetTest, SpriteOutsideItsPageIsRejected) {
    // A real page, but a sprite rectangle that runs past its edge.
    nlohmann::json atlas = ReadAtlas();
    // The page itself is valid, which leaves the rectangle as the only reason to refuse.
    fs::copy_file(fs::path(AtlasDir) / atlas["pages"][0].get<std::string>(), dir / "atlas_0.png");
    atlas["pages"] = {"atlas_0.png"};
    atlas["sprites"] = {{"runaway", {{"page", 0}, {"x", 4000}, {"y", 0}, {"w", 10}, {"h", 10}}}};
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is read.
    std::ofstream(dir / "atlas.json") << atlas.dump();
    std::string error;
    EXPECT_FALSE(mf::DrawArtSheet(dir.string(), (dir / "sheet.png").string(), &error));
    EXPECT_NE(error.find("runaway"), std::string::npos) << error;
}

} // namespace
