/*
 * Pins the literal text and numbers behind the constants in Statics, so that an edit to one of
 * them fails a test. The expected values are written out again here instead of being taken from
 * Statics, since a constant compared with itself would always agree. The tests share no state and
 * can run in any order. They cover fixed keys, keys built from a prefix and an index, other stored
 * strings and numbers, and name tables where the position matters as well as the spelling.
 */
#include "state/Statics.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <string_view>
#include <utility>

using mf::Statics;

// These strings are in every player's save; a changed one silently loses that entry.
TEST(Statics, KeysWhoseTextDiffersFromTheirName) {
    // Renaming the constant on the left is harmless to this check; changing the text on the right
    // is not.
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
    // The indices cover the edges of the number format: 0 still gets its digit ("UnitPrice0"), 7
    // is not padded, and 105 has no separator. The prefix is the constant's text, so
    // SpawnerZombieSpeedAnimation with 7 gives "SpawnerZombieSpeed7".
    for (const Case& c : {Case{Statics::UnitSpawnerTileNumber, 12, "UnitSpawnerTileNumber12"},
                          Case{Statics::UnitManagerUnitPrice, 0, "UnitPrice0"},
                          Case{Statics::UnitManagerUnitPrice, 34, "UnitPrice34"},
                          Case{Statics::SpawnerZombieSpeedAnimation, 7, "SpawnerZombieSpeed7"},
                          Case{Statics::SpawnerZombieName, 105, "SpawnerZombieName105"}}) {
        EXPECT_EQ(Statics::IndexedKey(c.prefix, c.index), c.key);
    }
}

// The stored strings besides the save keys, each exactly as players' devices, stores and the
// analytics service already hold it.
TEST(Statics, StoredStringsKeepTheirBytes) {
    // Some pairs differ only in case, such as "diamonds_30" and "Diamonds_30", so the comparison
    // must stay case-sensitive.
    const std::pair<const char*, const char*> cases[] = {
        {Statics::MusicVolumePreference, "BGMVol"},
        {Statics::EffectsVolumePreference, "SFXVol"},
        {Statics::MusicOnPreference, "BGMMute"},
        {Statics::EffectsOnPreference, "SFXMute"},
        {Statics::NotificationChannelName, "Default Channel"},
        {Statics::NotificationChannelDescription, "Generic notifications"},
        {Statics::SpinNotification, "SpinNotification"},
        {Statics::ComeBackAfterSevenDays, "ComeBackAfterSevenDays"},
        {Statics::MembershipProduct, "membership"},
        {Statics::Diamonds30Product, "diamonds_30"},
        {Statics::Diamonds180Product, "diamonds_180"},
        {Statics::Diamonds420Product, "diamonds_420"},
        {Statics::Diamonds960Product, "diamonds_960"},
        {Statics::Diamonds2550Product, "diamonds_2550"},
        {Statics::Diamonds5700Product, "diamonds_5700"},
        {Statics::SpecialOfferProduct, "specialoffer"},
        {Statics::GooglePlayStore, "GooglePlay"},
        {Statics::MacAppStore, "MacAppStore"},
        {Statics::MembershipAppleProduct, "Membership"},
        {Statics::Diamonds30AppleProduct, "Diamonds_30"},
        {Statics::Diamonds180AppleProduct, "Diamonds_180"},
        {Statics::Diamonds420AppleProduct, "Diamonds_420"},
        {Statics::Diamonds960AppleProduct, "Diamonds_960"},
        {Statics::Diamonds2550AppleProduct, "Diamonds_2550"},
        {Statics::Diamonds5700AppleProduct, "Diamonds_5700"},
        {Statics::SpecialOfferAppleProduct, "SpecialOffer"},
        {Statics::LevelAchievedEvent, "fb_mobile_level_achieved"},
        {Statics::TutorialCompletionEvent, "fb_mobile_tutorial_completion"},
        {Statics::ContentViewEvent, "fb_mobile_content_view"},
    };
    // Both sides are char pointers: EXPECT_STREQ compares the characters, where EXPECT_EQ would
    // compare addresses.
    for (const auto& [constant, bytes] : cases)
        EXPECT_STREQ(constant, bytes);
    EXPECT_EQ(Statics::OfflineEarningNotificationNumber, 1);
    EXPECT_EQ(Statics::SpinNotificationNumber, 2);
    EXPECT_EQ(Statics::ComeBackAfterSevenDaysNumber, 3);
}

// The names the save holds as values: a unit's level by its index, and the wheel's owed reward.
TEST(Statics, StoredNamesKeepTheirBytesAndOrder) {
    // Samples, not the whole table: both sides of the change in capitals between 20 and 21, and
    // "thirty", which breaks the ordinal pattern. With "None" at 0, index 20 is "Twentieth".
    EXPECT_EQ(Statics::UnitTypeNames[0], "None");
    EXPECT_EQ(Statics::UnitTypeNames[20], "Twentieth");
    EXPECT_EQ(Statics::UnitTypeNames[21], "twentyFirst");
    EXPECT_EQ(Statics::UnitTypeNames[29], "twentyNineth");
    EXPECT_EQ(Statics::UnitTypeNames[30], "thirty");
    EXPECT_EQ(Statics::UnitTypeNames[35], "thirtyFifth");
    const std::string_view rewards[] = {"None",     "DiamondsLow", "DiamondsMid", "DiamondsHigh", "MoneyLow",
                                        "MoneyMid", "MoneyHigh",   "Box4X",       "TimeWarp"};
    // An assertion that ends the test, because the loop below would index past the end of a
    // shorter table; a longer one would leave names unchecked.
    ASSERT_EQ(Statics::WheelRewardNames.size(), std::size(rewards));
    for (size_t i = 0; i < std::size(rewards); ++i)
        EXPECT_EQ(Statics::WheelRewardNames[i], rewards[i]) << i;
}
