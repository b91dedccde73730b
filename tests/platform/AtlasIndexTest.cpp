// atlas.json as a damaged or hand-edited file holds it: the index is read whole or not at all.
#include "platform/render/ArtSheet.h"
#include "platform/render/Atlas.h"
#include "support/TempFolder.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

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

// The half-size pages are a saving a window may take: a list that does not give one file a page is
// set aside with a warning, and the atlas still loads whole with its full pages.
TEST(AtlasIndex, HalfPagesAreTakenOnlyOneForEachPage) {
    struct Case {
        const char* halfPages; // the field as written, or null for none
        std::vector<std::string> expected;
    };
    for (const Case& c : {
             Case{nullptr, {}},
             Case{R"(["p_half.webp", "q_half.webp"])", {"p_half.webp", "q_half.webp"}},
             Case{R"(["p_half.webp"])", {}},
             Case{R"(["p_half.webp", 7])", {}},
             Case{R"("p_half.webp")", {}},
         }) {
        SCOPED_TRACE(c.halfPages ? c.halfPages : "none");
        mf::test::TempFolder dir;
        const std::string half = c.halfPages ? std::string(R"("half_pages": )") + c.halfPages + ", " : "";
        mf::test::WriteFile(dir / "atlas.json",
                            R"({"pages": ["p.webp", "q.webp"], )" + half +
                                R"("sprites": {"a": {"page": 1, "x": 0, "y": 0, "w": 8, "h": 8}}})");
        mf::Atlas atlas;
        std::string error;
        ASSERT_TRUE(atlas.Load(dir.String(), &error)) << error;
        EXPECT_EQ(atlas.pages(), (std::vector<std::string>{"p.webp", "q.webp"}));
        EXPECT_EQ(atlas.halfPages(), c.expected);
        EXPECT_NE(atlas.Find("a"), nullptr);
    }
}

// The width and height of a lossless WebP file (0, 0 for another kind).
std::pair<int, int> WebpSize(const std::filesystem::path& file) {
    const std::string b = mf::test::ReadFile(file);
    if (b.size() < 25 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 8, "WEBPVP8L") != 0 ||
        uint8_t(b[20]) != 0x2f)
        return {0, 0};
    const auto byte = [&](size_t i) { return uint32_t(uint8_t(b[i])); };
    const uint32_t bits = byte(21) | byte(22) << 8 | byte(23) << 16 | byte(24) << 24;
    return {int(bits & 0x3fff) + 1, int((bits >> 14) & 0x3fff) + 1};
}

TEST(AtlasIndex, TheBuildWritesEveryPageAtHalfItsSize) {
    mf::Atlas atlas;
    std::string error;
    ASSERT_TRUE(atlas.Load(AtlasDir, &error)) << error;
    ASSERT_FALSE(atlas.pages().empty());
    ASSERT_EQ(atlas.halfPages().size(), atlas.pages().size());
    for (size_t i = 0; i < atlas.pages().size(); ++i) {
        SCOPED_TRACE(atlas.halfPages()[i]);
        const auto full = WebpSize(std::filesystem::path(AtlasDir) / atlas.pages()[i]);
        const auto half = WebpSize(std::filesystem::path(AtlasDir) / atlas.halfPages()[i]);
        ASSERT_GT(full.first, 0);
        EXPECT_EQ(half.first, (full.first + 1) / 2);
        EXPECT_EQ(half.second, (full.second + 1) / 2);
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
