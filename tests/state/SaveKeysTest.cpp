#include "state/SaveKeys.h"

#include <gtest/gtest.h>

#include <string>

using mf::SaveKeys;

// These strings are in every player's save; a changed one silently loses that entry.
TEST(SaveKeys, KeysWhoseTextDiffersFromTheirName) {
    EXPECT_STREQ(SaveKeys::SpawnerZombieSpeedAnimation, "SpawnerZombieSpeed");
    EXPECT_STREQ(SaveKeys::UnitManagerUnitPrice, "UnitPrice");
    EXPECT_STREQ(SaveKeys::OfflineEarningNotification, "OfflineEarning");
    EXPECT_STREQ(SaveKeys::BufferPriceBufferMonay, "BufferPriceBufferMonay");
    EXPECT_STREQ(SaveKeys::TimeControlerWatchedVideoCountSpinSistem,
                 "TimeControlerWatchedVideoCountSpinSistem");
    EXPECT_STREQ(SaveKeys::WheelRewardOwed, "WheelRewardOwed");
}

TEST(SaveKeys, IndexedKeysAppendThePlainDecimalIndex) {
    struct Case {
        const char* prefix;
        int index;
        const char* key;
    };
    for (const Case& c : {Case{SaveKeys::UnitSpawnerTileNumber, 12, "UnitSpawnerTileNumber12"},
                          Case{SaveKeys::UnitManagerUnitPrice, 0, "UnitPrice0"},
                          Case{SaveKeys::UnitManagerUnitPrice, 34, "UnitPrice34"},
                          Case{SaveKeys::SpawnerZombieSpeedAnimation, 7, "SpawnerZombieSpeed7"},
                          Case{SaveKeys::SpawnerZombieName, 105, "SpawnerZombieName105"}}) {
        EXPECT_EQ(SaveKeys::IndexedKey(c.prefix, c.index), c.key);
    }
}
