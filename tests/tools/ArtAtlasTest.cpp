// The built atlas must hold every sprite the game looks up by name, and the
// zombie rig and house window places must only point at sprites that exist.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

// Loads the JSON files of the built atlas folder and checks that they agree with each other and
// with fixed lists of names. Each test reads the files afresh, so the tests share no state and can
// run in any order. A file that is missing or malformed makes the parse throw, which gtest reports
// as a failure of the test that asked for it. ASSERT guards the steps that later lookups rely on,
// while EXPECT lets one run report many mismatches.
nlohmann::json ReadAsset(const std::string& name) {
    std::ifstream in(std::string(MF_ASSET_DIR) + "/atlas/" + name);
    return nlohmann::json::parse(in);
}

// The format must take exactly one int: "weapon_%02d" with 7 gives "weapon_07", while "house_%d"
// with 3 gives "house_3". snprintf cuts the result at 63 characters.
std::string Numbered(const char* format, int n) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, n);
    return buf;
}

// Gathers the fixed names and the numbered families into one list, then looks each up. EXPECT
// keeps going after a miss, so a single run names all the absent sprites.
TEST(ArtAtlasTest, HoldsEverySpriteTheGameAsksFor) {
    const nlohmann::json sprites = ReadAsset("atlas.json")["sprites"];
    std::vector<std::string> needed = {"background_street",
                                       "board_background",
                                       "window_frame",
                                       "window_glow",
                                       "tile",
                                       "tile_locked",
                                       "tile_back",
                                       "trash",
                                       "placeholder_bar_back",
                                       "placeholder_bar_fill",
                                       "box_closed",
                                       "box_open",
                                       "box_lid",
                                       "coin",
                                       "diamond",
                                       "coin_small",
                                       "diamond_small",
                                       "lock",
                                       "star",
                                       "video",
                                       "helicopter",
                                       "helicopter_rotor",
                                       "bomb",
                                       "explosion",
                                       "narrator",
                                       "speech_bubble",
                                       "hand",
                                       "panel_frame",
                                       "panel_header",
                                       "button_green",
                                       "button_blue",
                                       "button_orange",
                                       "button_red",
                                       "button_grey",
                                       "button_round",
                                       "close_button",
                                       "bar_back",
                                       "bar_fill",
                                       "wheel",
                                       "wheel_pointer",
                                       "press_again",
                                       "particle_dot",
                                       "particle_spark",
                                       "coin_burst",
                                       "msg_no_more_tiles",
                                       "msg_no_more_space_combat",
                                       "msg_no_more_boost",
                                       "msg_not_enough_diamonds",
                                       "msg_not_enough_coins"};
    for (int i = 1; i <= 35; ++i)
        needed.push_back(Numbered("weapon_%02d", i));
    for (int i = 1; i <= 7; ++i)
        needed.push_back(Numbered("projectile_%02d", i));
    for (int i = 1; i <= 4; ++i)
        needed.push_back(Numbered("house_%d", i));
    // Six parts for each of 13 zombies make 78 names. The number is formatted first and the part
    // appended, as in "zombie_03_" + "torso".
    for (int i = 1; i <= 13; ++i)
        for (const char* part : {"head", "torso", "arm_upper", "arm_lower", "leg_upper", "leg_lower"})
            needed.push_back(Numbered("zombie_%02d_", i) + part);
    for (const std::string& name : needed)
        EXPECT_TRUE(sprites.contains(name)) << name;
}

TEST(ArtAtlasTest, RigBonesUseExistingSpritesAndEarlierParents) {
    const nlohmann::json sprites = ReadAsset("atlas.json")["sprites"];
    const nlohmann::json rig = ReadAsset("rig.json")["zombies"];
    ASSERT_TRUE(rig.contains("zombie_tutorial"));
    for (int i = 1; i <= 13; ++i)
        ASSERT_TRUE(rig.contains(Numbered("zombie_%02d", i))) << i;
    // Walks whatever the rig file holds, so an entry beyond the names asserted above is checked
    // too.
    for (auto z = rig.begin(); z != rig.end(); ++z) {
        // Names of the bones already passed in this zombie. It starts empty for each one, so a
        // parent found only in another zombie's rig does not count.
        std::vector<std::string> known;
        int roots = 0;
        for (const auto& bone : z.value()["bones"]) {
            if (bone["parent"].is_null()) {
                ++roots;
            } else {
                const std::string parent = bone["parent"];
                // Fails for an unknown parent and also for one listed later, so a single pass over
                // the array can place every bone after its parent.
                EXPECT_NE(std::find(known.begin(), known.end(), parent), known.end())
                    << z.key() << ": " << parent;
            }
            // A null sprite is allowed: such a bone has a place in the hierarchy but no picture to
            // check.
            if (!bone["sprite"].is_null()) {
                const std::string sprite = bone["sprite"];
                // Must stop here on a miss, because indexing a const json object with an absent
                // key is undefined.
                ASSERT_TRUE(sprites.contains(sprite)) << z.key() << ": " << sprite;
                // The pivot is stored twice, in the rig and in the atlas, where the art build
                // fills it from the manifest or the default 0.5. Changing one without the other
                // fails here.
                EXPECT_DOUBLE_EQ(bone["pivot_x"].get<double>(), sprites[sprite]["pivot_x"].get<double>())
                    << sprite;
                EXPECT_DOUBLE_EQ(bone["pivot_y"].get<double>(), sprites[sprite]["pivot_y"].get<double>())
                    << sprite;
            }
            // Added only after the parent check, so a bone that names itself as parent fails.
            known.push_back(bone["name"]);
        }
        // An empty bone list gives 0 and a rig in two separate pieces gives 2; both fail.
        EXPECT_EQ(roots, 1) << z.key();
    }
}

TEST(ArtAtlasTest, EveryHouseHasWindowsInsideItsPicture) {
    const nlohmann::json sprites = ReadAsset("atlas.json")["sprites"];
    const nlohmann::json houses = ReadAsset("houses.json")["houses"];
    for (int i = 1; i <= 4; ++i) {
        const std::string name = Numbered("house_%d", i);
        ASSERT_TRUE(houses.contains(name)) << name;
        const auto& s = sprites[name];
        const double w = s["w"], h = s["h"], px = s["pivot_x"], py = s["pivot_y"];
        // Without this, a house with no windows would pass, as the loop below would have nothing
        // to check.
        ASSERT_FALSE(houses[name]["windows"].empty()) << name;
        for (const auto& win : houses[name]["windows"]) {
            // Window places are offsets from the pivot, which is a fraction of the picture's size.
            // With w 400, px 0.5 and a window x of -50, the result is 0.5 * 400 - 50 = 150.
            const double x = px * w + win["x"].get<double>(); // image px from the left
            const double y = py * h - win["y"].get<double>(); // image px from the top (window y is up)
            // The bounds are strict, so a window on the very edge fails. Only the window's point
            // is tested, not its extent.
            EXPECT_GT(x, 0.0) << name;
            EXPECT_LT(x, w) << name;
            EXPECT_GT(y, 0.0) << name;
            EXPECT_LT(y, h) << name;
        }
    }
}

} // namespace
