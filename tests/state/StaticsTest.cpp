#include "state/Statics.h"

#include <gtest/gtest.h>

#include <string>

using mf::Statics;

// These strings are in every player's save; a changed one silently loses that entry.
TEST(Statics, KeysWhoseTextDiffersFromTheirName) {
    EXPECT_STREQ(Statics::SpawnerZombieSpeedAnimation, "SpawnerZombieSpeed");
    EXPECT_STREQ(Statics::UnitManagerUnitPrice, "UnitPrice");
    EXPECT_STREQ(Statics::OfflineEarningNotification, "OfflineEarning");
    EXPECT_STREQ(Statics::BufferPriceBufferMonay, "BufferPriceBufferMonay");
    EXPECT_STREQ(Statics::TimeControlerWatchedVideoCountSpinSistem,
                 "TimeControlerWatchedVideoCountSpinSistem");
    EXPECT_STREQ(Statics::WheelRewardOwed, "WheelRewardOwed");
}

TEST(Statics, IndexedKeysAppendThePlainDecimalIndex) {
    struct Case {
        const char* prefix;
        int index;
        const char* key;
    };
    for (const Case& c : {Case{Statics::UnitSpawnerTileNumber, 12, "UnitSpawnerTileNumber12"},
                          Case{Statics::UnitManagerUnitPrice, 0, "UnitPrice0"},
                          Case{Statics::UnitManagerUnitPrice, 34, "UnitPrice34"},
                          Case{Statics::SpawnerZombieSpeedAnimation, 7, "SpawnerZombieSpeed7"},
                          Case{Statics::SpawnerZombieName, 105, "SpawnerZombieName105"}}) {
        EXPECT_EQ(Statics::IndexedKey(c.prefix, c.index), c.key);
    }
}
