/*
 * Pins the literal text and numbers behind the SaveKeys constants, so a constant can be renamed
 * freely while a change to its value fails a test. The expected values are typed out here instead
 * of being taken from the header, since a derived value would follow the change and hide it. The
 * tests share no state, touch no real save and can run in any order.
 */
#include "state/SaveKeys.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <string_view>
#include <utility>

using mf::SaveKeys;

// These strings are in every player's save; a changed one silently loses that entry.
TEST(SaveKeys, KeysWhoseTextDiffersFromTheirName) {
    // EXPECT_STREQ compares characters and case; EXPECT_EQ on two char pointers would compare
    // addresses.
    EXPECT_STREQ(SaveKeys::SpawnerZombieSpeedAnimation, "SpawnerZombieSpeed");
    EXPECT_STREQ(SaveKeys::UnitCatalogPrice, "UnitPrice");
    EXPECT_STREQ(SaveKeys::OfflineEarningNotification, "OfflineEarning");
    // The spelling is part of the key, so tidying it would name a different entry.
    EXPECT_STREQ(SaveKeys::EarningBuffer, "BufferPriceBufferMonay");
    EXPECT_STREQ(SaveKeys::WheelVideoSpinsToday, "TimeControlerWatchedVideoCountSpinSistem");
    EXPECT_STREQ(SaveKeys::WheelRewardOwed, "WheelRewardOwed");
}

TEST(SaveKeys, IndexedKeysAppendThePlainDecimalIndex) {
    struct Case {
        const char* prefix;
        int index;
        const char* key;
    };
    // The number follows the prefix's text, not the constant's name, with no separator or padding:
    // SpawnerZombieSpeedAnimation with 7 gives "SpawnerZombieSpeed7". Index 0 is written too,
    // giving "UnitPrice0" and not the bare prefix.
    for (const Case& c : {Case{SaveKeys::UnitTileNumber, 12, "UnitSpawnerTileNumber12"},
                          Case{SaveKeys::UnitCatalogPrice, 0, "UnitPrice0"},
                          Case{SaveKeys::UnitCatalogPrice, 34, "UnitPrice34"},
                          Case{SaveKeys::SpawnerZombieSpeedAnimation, 7, "SpawnerZombieSpeed7"},
                          Case{SaveKeys::SpawnerZombieName, 105, "SpawnerZombieName105"}}) {
        EXPECT_EQ(SaveKeys::IndexedKey(c.prefix, c.index), c.key);
    }
}

// The stored strings besides the save keys, each exactly as players' devices, stores and the
// analytics service already hold it.
TEST(SaveKeys, StoredStringsKeepTheirBytes) {
    // Some pairs differ only in capitals, such as "membership" and "Membership", so neither can
    // stand in for the other. For "BGMMute" and "SFXMute" only the key is pinned, not what a
    // stored value means.
    const std::pair<const char*, const char*> cases[] = {
        {SaveKeys::MusicVolumePreference, "BGMVol"},
        {SaveKeys::EffectsVolumePreference, "SFXVol"},
        {SaveKeys::MusicOnPreference, "BGMMute"},
        {SaveKeys::EffectsOnPreference, "SFXMute"},
        {SaveKeys::NotificationChannelName, "Default Channel"},
        {SaveKeys::NotificationChannelDescription, "Generic notifications"},
        {SaveKeys::SpinNotification, "SpinNotification"},
        {SaveKeys::ComeBackAfterSevenDays, "ComeBackAfterSevenDays"},
        {SaveKeys::MembershipProduct, "membership"},
        {SaveKeys::Diamonds30Product, "diamonds_30"},
        {SaveKeys::Diamonds180Product, "diamonds_180"},
        {SaveKeys::Diamonds420Product, "diamonds_420"},
        {SaveKeys::Diamonds960Product, "diamonds_960"},
        {SaveKeys::Diamonds2550Product, "diamonds_2550"},
        {SaveKeys::Diamonds5700Product, "diamonds_5700"},
        {SaveKeys::SpecialOfferProduct, "specialoffer"},
        {SaveKeys::GooglePlayStore, "GooglePlay"},
        {SaveKeys::MacAppStore, "MacAppStore"},
        {SaveKeys::MembershipAppleProduct, "Membership"},
        {SaveKeys::Diamonds30AppleProduct, "Diamonds_30"},
        {SaveKeys::Diamonds180AppleProduct, "Diamonds_180"},
        {SaveKeys::Diamonds420AppleProduct, "Diamonds_420"},
        {SaveKeys::Diamonds960AppleProduct, "Diamonds_960"},
        {SaveKeys::Diamonds2550AppleProduct, "Diamonds_2550"},
        {SaveKeys::Diamonds5700AppleProduct, "Diamonds_5700"},
        {SaveKeys::SpecialOfferAppleProduct, "SpecialOffer"},
        {SaveKeys::LevelAchievedEvent, "fb_mobile_level_achieved"},
        {SaveKeys::TutorialCompletionEvent, "fb_mobile_tutorial_completion"},
        {SaveKeys::ContentViewEvent, "fb_mobile_content_view"},
    };
    // EXPECT lets the loop go on after a mismatch, so one run reports them all.
    for (const auto& [constant, bytes] : cases)
        EXPECT_STREQ(constant, bytes);
    EXPECT_EQ(SaveKeys::OfflineEarningNotificationNumber, 1);
    EXPECT_EQ(SaveKeys::SpinNotificationNumber, 2);
    EXPECT_EQ(SaveKeys::ComeBackAfterSevenDaysNumber, 3);
}

// The names the save holds as values: a unit's level by its index, and the wheel's owed reward.
TEST(SaveKeys, StoredNamesKeepTheirBytesAndOrder) {
    // The samples sit where the naming pattern changes: capitalised up to 20, lower case at 21,
    // and plain "thirty" at 30 before "thirtyFifth". With "None" at 0, each sampled ordinal equals
    // its index, so an insertion before it would shift it.
    EXPECT_EQ(SaveKeys::UnitTypeNames[0], "None");
    EXPECT_EQ(SaveKeys::UnitTypeNames[20], "Twentieth");
    EXPECT_EQ(SaveKeys::UnitTypeNames[21], "twentyFirst");
    EXPECT_EQ(SaveKeys::UnitTypeNames[29], "twentyNineth");
    EXPECT_EQ(SaveKeys::UnitTypeNames[30], "thirty");
    EXPECT_EQ(SaveKeys::UnitTypeNames[35], "thirtyFifth");
    const std::string_view rewards[] = {"None",     "DiamondsLow", "DiamondsMid", "DiamondsHigh", "MoneyLow",
                                        "MoneyMid", "MoneyHigh",   "Box4X",       "TimeWarp"};
    // ASSERT ends the test here on a size mismatch, before the loop could read past the end of a
    // shorter list.
    ASSERT_EQ(SaveKeys::WheelRewardNames.size(), std::size(rewards));
    for (size_t i = 0; i < std::size(rewards); ++i)
        EXPECT_EQ(SaveKeys::WheelRewardNames[i], rewards[i]) << i;
}
