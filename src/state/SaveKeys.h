#pragma once
// Every key string of the save store, in one place, so no manager spells a key its own way.
// Three of them are not save keys but the ids of our local notifications. The order is the
// order the keys were introduced; keep it when adding new ones at the end.
// Below the save keys, every other string the game stores or hands to a service that keeps it:
// preference keys, notification channels and numbers, product ids, analytics events, and the
// unit and wheel reward names as the save holds them. A renamed class or field never changes
// one of these; changing one loses what players already have.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace mf {
class SaveKeys {
  public:
    static constexpr const char* Coin = "Coin";
    static constexpr const char* NumberOfAvailableTiles = "NumberOfAvailableTiles";
    static constexpr const char* LastTime = "LastTime";
    static constexpr const char* Diamonds = "Diamonds";
    static constexpr const char* WheelDayEnd = "TimeControlerNextDay";
    static constexpr const char* WheelVideoSpinsToday = "TimeControlerWatchedVideoCountSpinSistem";
    static constexpr const char* UserExperience = "userExperience";
    static constexpr const char* LevelOfExperience = "LevelOfExperience";
    static constexpr const char* HouseNumber = "UnitsFieldCombatHouseNumber";
    static constexpr const char* TutorialIsFinished = "TutorialIsFinished";
    static constexpr const char* StartWaveTutorial = "StartWaveTutorial";
    static constexpr const char* EarningBuffer = "BufferPriceBufferMonay";
    static constexpr const char* MembershipEarningFactor = "CoeficientForEarningPerSecondMembership";
    static constexpr const char* DoubleSpeedSecondsLeft = "BoostSistemTotalTimeLeft";
    static constexpr const char* ReachLevel = "UnitControllerReachLevel";
    static constexpr const char* UnitDiscountPercent = "UnitPriceDiscountPrecentage";
    static constexpr const char* LootingCoefficientKey = "SpawnerLootingCoeficient";
    static constexpr const char* SpawnerCountNumberOfZombies = "SpawnerCountNumberOfZombies";
    // Per-index prefixes of the street zombies (see IndexedKey).
    static constexpr const char* SpawnerZombieName = "SpawnerZombieName";
    static constexpr const char* SpawnerZombiePosition = "SpawnerZombiePosition";
    static constexpr const char* SpawnerZombieHealth = "SpawnerZombieHealth";
    // The field name is longer than the key: the shipped saves use the short key.
    static constexpr const char* SpawnerZombieSpeedAnimation = "SpawnerZombieSpeed";
    // Per-index prefix of the catalog prices; index 0 is the level First.
    static constexpr const char* UnitCatalogPrice = "UnitPrice";
    static constexpr const char* UnitSpawnerUnitsCount = "UnitSpawnerUnitsCount";
    // Per-index prefixes of the units on the board.
    static constexpr const char* UnitSpawnerUnitType = "UnitSpawnerUnitType";
    static constexpr const char* UnitTileNumber = "UnitSpawnerTileNumber";
    static constexpr const char* UnitIsInHouse = "UnitSpawnerIamOnCombatTile";
    static constexpr const char* UnitWindowIndex = "UnitSpawnerCombatTileIndex";
    static constexpr const char* WaveManagerCurrentLevel = "WaveManagerCurrentLevel";
    static constexpr const char* WaveManagerCurrentTime = "WaveManagerCurrentTime";
    static constexpr const char* WaveWasRunning = "WaveManagerWaweWasActive";
    // Notification ids, not save keys.
    static constexpr const char* SpinNotification = "SpinNotification";
    static constexpr const char* OfflineEarningNotification = "OfflineEarning";
    static constexpr const char* ComeBackAfterSevenDays = "ComeBackAfterSevenDays";
    static constexpr const char* AdsAreAvailable = "adsAreAvailable";
    static constexpr const char* AdRemovalExpiry = "ExperiedTimeForADS";
    // The offline earnings' own bookkeeping, so that no absence is paid twice: the network
    // clock's moment the game was last known to run, the main menu's time included (time text,
    // as LastTime), and the offer that has not been collected yet (float): on the panel, or
    // waiting for a tutorial step to let the panel open.
    static constexpr const char* LastTimeStillRunning = "LastTimeStillRunning";
    static constexpr const char* OfflineEarningOffer = "OfflineEarningOffer";
    // The game seconds before the shop's video unit is offered again (float, 0 when offered), so
    // that a restart does not bring the offer back early.
    static constexpr const char* ShopVideoSecondsLeft = "ShopVideoSecondsLeft";
    // The store's transactions granted so far, oldest first (JSON text: [[transaction, product]]),
    // saved in the same moment as each grant so a transaction offered again is not granted twice.
    static constexpr const char* StoreGrantedTransactions = "StoreGrantedTransactions";
    // The wave lesson's first beat, 6 s before the first wave, has been told (bool): it is told
    // once, though a lost first wave runs its timer down again. StartWaveTutorial stays set until
    // the first win, for the lesson's beat after it.
    static constexpr const char* WaveLessonFirstBeatShown = "WaveLessonFirstBeatShown";
    // The wheel's reward drawn and not yet paid (the reward's name, "None" when nothing is owed),
    // saved in the same moment as the spin's diamonds or video spin, so a kill or a quit mid-spin
    // pays it at the next start instead of losing it.
    static constexpr const char* WheelRewardOwed = "WheelRewardOwed";

    // --- Preference keys (prefs.db; the audio manager's keys, which must match these) ---
    // The music volume, 0 to 1 (float).
    static constexpr const char* MusicVolumePreference = "BGMVol";
    // The sound effects volume, 0 to 1 (float).
    static constexpr const char* EffectsVolumePreference = "SFXVol";
    // 1 while the music is on, 0 when the player turned it off (int; the name says mute, the
    // first release stored it so).
    static constexpr const char* MusicOnPreference = "BGMMute";
    // 1 while the sound effects are on, 0 when turned off (int; as the music's).
    static constexpr const char* EffectsOnPreference = "SFXMute";

    // --- Notifications (notifications.db): the ids above name each call back's channel too ---
    // The channel's name as the device lists it.
    static constexpr const char* NotificationChannelName = "Default Channel";
    // The channel's description as the device lists it.
    static constexpr const char* NotificationChannelDescription = "Generic notifications";
    // The number of the offline earnings' call back; its second scheduling replaces the first.
    static constexpr int32_t OfflineEarningNotificationNumber = 1;
    // The number of the wheel's call back for the day's video spins.
    static constexpr int32_t SpinNotificationNumber = 2;
    // The number of the call back after a week away.
    static constexpr int32_t ComeBackAfterSevenDaysNumber = 3;

    // --- Product ids (the store's catalogue, the purchase ledger, StoreGrantedTransactions) ---
    // The membership subscription: a week of ad removal, the offline bonus and double speed.
    static constexpr const char* MembershipProduct = "membership";
    // The diamond packs, by the diamonds each gives.
    static constexpr const char* Diamonds30Product = "diamonds_30";
    static constexpr const char* Diamonds180Product = "diamonds_180";
    static constexpr const char* Diamonds420Product = "diamonds_420";
    static constexpr const char* Diamonds960Product = "diamonds_960";
    static constexpr const char* Diamonds2550Product = "diamonds_2550";
    static constexpr const char* Diamonds5700Product = "diamonds_5700";
    // The special offer: 400 diamonds and a day of double speed.
    static constexpr const char* SpecialOfferProduct = "specialoffer";
    // The stores' names a product's store-specific id is given under.
    static constexpr const char* GooglePlayStore = "GooglePlay";
    static constexpr const char* MacAppStore = "MacAppStore";
    // The same products' ids in the Apple store (the Google store uses the ids above).
    static constexpr const char* MembershipAppleProduct = "Membership";
    static constexpr const char* Diamonds30AppleProduct = "Diamonds_30";
    static constexpr const char* Diamonds180AppleProduct = "Diamonds_180";
    static constexpr const char* Diamonds420AppleProduct = "Diamonds_420";
    static constexpr const char* Diamonds960AppleProduct = "Diamonds_960";
    static constexpr const char* Diamonds2550AppleProduct = "Diamonds_2550";
    static constexpr const char* Diamonds5700AppleProduct = "Diamonds_5700";
    static constexpr const char* SpecialOfferAppleProduct = "SpecialOffer";

    // --- Analytics event names (the analytics service's interface; analytics.jsonl) ---
    // A new unit level reached on the board.
    static constexpr const char* LevelAchievedEvent = "fb_mobile_level_achieved";
    // The opening tutorial handed over to the game.
    static constexpr const char* TutorialCompletionEvent = "fb_mobile_tutorial_completion";
    // An ad break or a rewarded video was shown.
    static constexpr const char* ContentViewEvent = "fb_mobile_content_view";

    // --- Names the save holds as values ---
    // The unit levels as UnitSpawnerUnitType holds them, indexed by level (0 is None), exactly as
    // the first release wrote them: twentyNineth and thirty included.
    static constexpr std::array<std::string_view, 36> UnitTypeNames = {
        "None",         "First",       "Second",       "Third",         "Fourth",       "Fifth",
        "Sixth",        "Seventh",     "Eighth",       "Ninth",         "Tenth",        "Eleventh",
        "Twelfth",      "Thirteenth",  "Fourteenth",   "Fifteenth",     "Sixteenth",    "Seventeenth",
        "Eighteenth",   "Nineteenth",  "Twentieth",    "twentyFirst",   "twentySecond", "twentyThird",
        "twentyFourth", "twentyFifth", "twentySixth",  "twentySeventh", "twentyEighth", "twentyNineth",
        "thirty",       "thirtyFirst", "thirtySecond", "thirtyThird",   "thirtyFourth", "thirtyFifth",
    };
    // The wheel's rewards as WheelRewardOwed holds them, in the order of the wheel's reward kinds
    // ("None" when nothing is owed).
    static constexpr std::array<std::string_view, 9> WheelRewardNames = {
        "None",     "DiamondsLow", "DiamondsMid", "DiamondsHigh", "MoneyLow",
        "MoneyMid", "MoneyHigh",   "Box4X",       "TimeWarp",
    };

    // A key of a per-index family: the prefix followed directly by the index in decimal
    // ("UnitSpawnerTileNumber" and 12 give "UnitSpawnerTileNumber12").
    static std::string IndexedKey(std::string_view prefix, int32_t index);
};
} // namespace mf
