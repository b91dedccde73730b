// The services of a run that has none: every slot but the save store holds one that is there and
// does nothing, so the game calls it without asking.
#include "platform/Services.h"
#include "platform/audio/AudioManager.h"
#include "platform/net/HttpClient.h"
#include "platform/services/Ads.h"
#include "platform/services/Analytics.h"
#include "platform/services/Notifications.h"
#include "platform/services/Purchasing.h"
#include "platform/storage/Preferences.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace mf;

namespace {
// Keeps each failure reason in order and counts the other calls, so a test can tell one report
// from two and see that nothing else was heard.
struct HeardListener : PurchaseListener {
    std::vector<InitializationFailureReason> failed;
    int initialized = 0, processed = 0;
    void OnInitialized() override { ++initialized; }
    void OnInitializeFailed(InitializationFailureReason reason) override { failed.push_back(reason); }
    PurchaseProcessingResult ProcessPurchase(const Product&, const std::string&) override {
        ++processed;
        return PurchaseProcessingResult::Complete;
    }
    void OnPurchaseFailed(const Product&, PurchaseFailureReason) override {}
};
} // namespace

TEST(NoServices, ClearedSlotsHoldServicesThatDoNothingButTheSaveStoreStaysEmpty) {
    // The slots are static and outlive a test, so this one clears them itself instead of relying
    // on what ran before.
    Services::Clear();
    ASSERT_EQ(Services::save, nullptr) << "with nowhere to save, the game must know it";
    // These assert instead of expect because the code below calls through the slots, and a null
    // one would crash the run.
    ASSERT_NE(Services::preferences, nullptr);
    ASSERT_NE(Services::analytics, nullptr);
    ASSERT_NE(Services::ads, nullptr);
    ASSERT_NE(Services::purchasing, nullptr);
    ASSERT_NE(Services::notifications, nullptr);
    ASSERT_NE(Services::http, nullptr);
    ASSERT_NE(Services::audio, nullptr);

    // No video is ever shown, so no reward is ever paid.
    Ads& ads = *Services::ads;
    EXPECT_FALSE(ads.IsRewardedVideoAvailable());
    EXPECT_FALSE(ads.ShowRewardedVideo());
    EXPECT_FALSE(ads.ShowRewardedVideo(Ads::AdBreakPlacement));
    bool heard = false;
    const Ads::HandlerId first = ads.AddRewardedVideoClosedHandler([&](bool) { heard = true; });
    const Ads::HandlerId second = ads.AddRewardedVideoClosedHandler([&](bool) { heard = true; });
    // Handlers still get ids of their own here, so a caller can treat zero as holding none.
    EXPECT_NE(first, 0) << "a feature keeps a handler by a non-zero id";
    EXPECT_NE(first, second);
    ads.RemoveRewardedVideoClosedHandler(first);
    // Removing an id that is already gone must do no harm.
    ads.RemoveRewardedVideoClosedHandler(first);
    EXPECT_FALSE(heard);

    bool ready = false;
    // Both callbacks set the same flag, so a call to either one, success or failure, fails the
    // check below.
    Services::analytics->Initialize([&] { ready = true; }, [&](bool) { ready = true; });
    Services::analytics->LogEvent("fb_mobile_level_achieved");
    EXPECT_FALSE(ready);
    EXPECT_FALSE(Services::analytics->IsInitialized());

    EXPECT_FALSE(Services::notifications->RegisterChannel({"channel_id", "Default Channel", "", 3}));
    // The channel was just refused, and a notification for it is refused in turn, leaving the list
    // empty.
    EXPECT_FALSE(Services::notifications->Schedule(1, "channel_id", "title", "text", DateTime::MinValue()));
    EXPECT_TRUE(Services::notifications->List().empty());

    // The store is unavailable: the purchaser hears so and starts nothing.
    HeardListener listener;
    // The listener is answered before Initialize returns, as the next line checks without running
    // any frames. Comparing the whole vector also rules out a second report.
    Services::purchasing->Initialize({{"diamonds_30", ProductType::Consumable, {}}}, listener);
    EXPECT_EQ(listener.failed, std::vector{InitializationFailureReason::PurchasingUnavailable});
    EXPECT_EQ(listener.initialized, 0);
    EXPECT_FALSE(Services::purchasing->IsInitialized());
    // Being in the catalogue passed to Initialize is not enough: a product of a store that failed
    // to start is not found.
    EXPECT_FALSE(Services::purchasing->FindProduct("diamonds_30"));
    Services::purchasing->InitiatePurchase("diamonds_30");
    EXPECT_EQ(listener.processed, 0);
    EXPECT_EQ(Services::purchasing->LocalizedPriceString("diamonds_30"), "");
    EXPECT_TRUE(Services::purchasing->Ledger().Transactions().empty());
    // Left empty, the optional would mean the callback never ran, and an empty optional does not
    // equal false. The check therefore passes only if the callback came at once with false.
    std::optional<bool> restored;
    Services::purchasing->RestoreTransactions([&](bool ok) { restored = ok; });
    EXPECT_EQ(restored, false);

    Services::preferences->SetInt("BGMMute", 0);
    EXPECT_FALSE(Services::preferences->HasKey("BGMMute"));
    // The fallback 1 differs from the 0 written above, so a value that had been kept would show.
    EXPECT_EQ(Services::preferences->GetInt("BGMMute", 1), 1);

    // Offline: every request is done, and failed, the moment it is made.
    EXPECT_TRUE(Services::http->offline());
    auto request = Services::http->Get("http://127.0.0.1:9/");
    // Nothing is pumped or waited for between Get and this check, so the request must come back
    // already finished.
    EXPECT_TRUE(request->IsDone());
    EXPECT_FALSE(request->Ok());

    // No file is read and nothing plays.
    AudioManager& audio = *Services::audio;
    EXPECT_EQ(audio.LoadAll(MF_ASSET_DIR "/audio"), 0);
    EXPECT_EQ(audio.LoadOne(MF_ASSET_DIR "/audio", "button"), nullptr);
    EXPECT_EQ(audio.ClipCount(), 0u);
    EXPECT_FALSE(audio.PlaySFX("button"));
    EXPECT_FALSE(audio.PlaySFXAt(0));
    EXPECT_FALSE(audio.PlayMusic("GameMusic"));
    EXPECT_FALSE(audio.IsMusicPlaying());
    // Refused plays, by name or by index, do not count as started.
    EXPECT_EQ(audio.EffectsStarted(), 0);
}

TEST(NoServices, ClearPutsTheDoNothingServicesBackOverTheOnesATestLent) {
    // The slots hold plain pointers to these locals, so Clear must run before the test ends or
    // they would dangle.
    MemoryPreferences mine;
    // The default client is offline as well, so the checks compare addresses, not behaviour.
    HttpClient offline(true);
    Services::preferences = &mine;
    Services::http = &offline;
    Services::Clear();
    EXPECT_NE(Services::preferences, &mine);
    EXPECT_NE(Services::http, &offline);
    EXPECT_NE(Services::preferences, nullptr);
    EXPECT_NE(Services::http, nullptr);
}
