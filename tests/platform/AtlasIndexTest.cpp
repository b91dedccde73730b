// atlas.json as a damaged or hand-edited file holds it: the index is read whole or not at all.
#include "platform/render/ArtSheet.h"
#include "platform/render/Atlas.h"
#include "support/TempFolder.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {
const std::string AtlasDir = std::string(MF_ASSET_DIR) + "/atlas";

TEST(AtlasIndex, RefusesSpritesThatAreNotWholeInRangePixels) {
    struct Case {
        const char* sprite; // the second sprite; the first one is good
        const char* why;
    };
    for (const Case c : {
             Case{R"({"page": 0, "x": 1, "y": 2, "w": 3})", "a missing field"},
             Case{R"({"page": 0, "x": 1.5, "y": 2, "w": 3, "h": 4})", "a fraction"},
             Case{R"({"page": 0, "x": 1e30, "y": 2, "w": 3, "h": 4})", "a number past int"},
             Case{R"({"page": 0, "x": 1, "y": 2, "w": 18446744073709551615, "h": 4})", "past int, unsigned"},
             Case{R"({"page": 0, "x": -1, "y": 2, "w": 3, "h": 4})", "a negative position"},
             Case{R"({"page": 0, "x": 1, "y": 2, "w": 0, "h": 4})", "an empty sprite"},
             Case{R"({"page": 0, "x": 1, "y": 2, "w": 3, "h": 4, "pivot_x": "left"})", "a pivot as text"},
             Case{R"({"page": 1, "x": 1, "y": 2, "w": 3, "h": 4})", "a page that is not there"},
             Case{R"([0, 1, 2, 3, 4])", "a list"},
         }) {
        mf::test::TempFolder dir;
        mf::test::WriteFile(dir / "atlas.json", std::string(R"({"pages": ["p.png"], "sprites": {"a": )") +
                                                    R"({"page": 0, "x": 0, "y": 0, "w": 8, "h": 8}, "b": )" +
                                                    c.sprite + "}}");
        mf::Atlas atlas;
        std::string error;
        EXPECT_FALSE(atlas.Load(dir.String(), &error)) << c.why;
        EXPECT_NE(error.find("sprites.b"), std::string::npos) << c.why << ": " << error;
        // Nothing of a refused file is kept, not even the good sprite before the bad one.
        EXPECT_TRUE(atlas.empty()) << c.why;
        EXPECT_TRUE(atlas.pages().empty()) << c.why;
        EXPECT_EQ(atlas.Find("a"), nullptr) << c.why;
    }
}

TEST(AtlasIndex, ArtSheetRefusesARectangleReachingPastTheIntLimit) {
    // x + w would overflow an int and wrap to a small number that fits any page.
    mf::test::TempFolder dir;
    // The built atlas's first page, in whatever format the art build writes it.
    const nlohmann::json built =
        nlohmann::json::parse(mf::test::ReadFile(std::filesystem::path(AtlasDir) / "atlas.json"));
    const std::string page = built["pages"][0];
    std::filesystem::copy_file(std::filesystem::path(AtlasDir) / page, dir / page);
    mf::test::WriteFile(
        dir / "atlas.json",
        R"({"pages": [")" + page +
            R"("], "sprites": {"huge": {"page": 0, "x": 10, "y": 0, "w": 2147483647, "h": 4}}})");
    std::string error;
    EXPECT_FALSE(mf::DrawArtSheet(dir.String(), (dir / "sheet.png").string(), &error));
    EXPECT_NE(error.find("huge"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(dir / "sheet.png"));
}
} // namespace
