/*
 * Pins three pure calculations with small tables of input and expected result; no scene or session
 * is needed.
 */
#include "board/ReachedLevel.h"
#include "board/TileUnlocker.h"

#include <gtest/gtest.h>

using namespace mf;

TEST(ReachedLevel, RecommendedLevelIsFiveBelowTheReachedOneButAtLeastFirst) {
    struct Case {
        int reach, index;
    };
    // Reach 12 less 5 is level 7, index 6; reach 1 would fall below the first level and is held at
    // index 0.
    for (const Case c : {Case{1, 0}, Case{6, 0}, Case{7, 1}, Case{10, 4}, Case{12, 6}, Case{35, 29}})
        EXPECT_EQ(ReachedLevel::RecommendedIndexFor(c.reach, 5), c.index) << c.reach;
}

TEST(ReachedLevel, RandomRecommendedItemStaysNextToTheOfferedLevel) {
    struct Case {
        int k, r, result;
    };
    // For k = 6 the result steps up between draws 60 and 61 and again between 95 and 96; k = 0
    // cannot go below 0.
    for (const Case c : {Case{6, 0, 5}, Case{6, 60, 5}, Case{6, 61, 6}, Case{6, 95, 6}, Case{6, 96, 7},
                         Case{6, 99, 7}, Case{0, 0, 0}, Case{0, 99, 1}})
        EXPECT_EQ(ReachedLevel::RecommendedIndexForDraw(c.k, c.r), c.result) << c.k << " " << c.r;
}

TEST(TileUnlocker, StoredCountBelowFiveOpensFive) {
    struct Case {
        int stored, open;
    };
    for (const Case c : {Case{0, 5}, Case{-2, 5}, Case{3, 5}, Case{5, 5}, Case{9, 9}, Case{13, 13}})
        EXPECT_EQ(TileUnlocker::AvailableTilesFromStored(c.stored), c.open) << c.stored;
}
